#include "app/workspace.h"

namespace frameloom {

namespace {

int sizeSlot(FrameSize size)
{
    return size == FrameSize::Large ? 0 : 1;
}

}  // namespace

Workspace::Workspace(QObject* parent) : QObject(parent)
{
    connect(this, &Workspace::framesChanged, this, [this](FrameSize size) { ++changes_[sizeSlot(size)]; });
}

bool Workspace::OutputSaved(FrameSize size) const
{
    return outputSequences.Sequence(size).IsEmpty() || changes_[sizeSlot(size)] == savedAt_[sizeSlot(size)];
}

void Workspace::MarkOutputSaved()
{
    savedAt_[0] = changes_[0];
    savedAt_[1] = changes_[1];
}

InsertPosition Workspace::AskInsertPosition(int count) const
{
    InsertPositionRequest request;
    request.frameCount = count;
    request.countText = catalog.insertCountText.contains(QStringLiteral("%1"))
                            ? catalog.insertCountText.arg(count)
                            : QString::number(count) + QLatin1Char(' ') + catalog.insertCountText;
    request.caption = catalog.InsertionText(0);
    request.groupCaption = catalog.InsertionText(1);
    request.beforeText = catalog.InsertionText(2);
    request.afterText = catalog.InsertionText(3);
    request.okCaption = okCaption;
    request.cancelCaption = cancelCaption;
    return Modal().AskInsertPosition(request);
}

int Workspace::MaxFramesForModeValue(int mode) const
{
    if (mode < int(WorkMode::Movie) || mode > int(WorkMode::Link))
        return MaxFramesForMode(workMode);
    return MaxFramesForMode(WorkMode(mode));
}

void Workspace::SyncOutputState()
{
    largeFrameCount = outputSequences.Large().Count();
    smallFrameCount = outputSequences.Small().Count();
    undoAvailable = !undo.empty();
}

void Workspace::RefreshControls(int reason)
{
    if (refresh_)
        refresh_(reason);
}

}  // namespace frameloom
