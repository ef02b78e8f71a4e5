/*
 * Answers the pages' questions from state kept in the Workspace object. The object listens to its
 * own framesChanged signal and counts changes per frame size; saving copies those counts, and
 * comparing the two tells whether output is unsaved. The counts the control refresh reads are
 * copies, so SyncOutputState has to run before RefreshControls.
 */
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
    // The counts only rise, so a change followed by its reversal, each signalled, still reads as
    // unsaved.
    return outputSequences.Sequence(size).IsEmpty() || changes_[sizeSlot(size)] == savedAt_[sizeSlot(size)];
}

void Workspace::MarkOutputSaved()
{
    savedAt_[0] = changes_[0];
    savedAt_[1] = changes_[1];
}

InsertPosition Workspace::AskInsertPosition(int count, Inserted what) const
{
    InsertPositionRequest request;
    request.frameCount = count;
    const bool sources = what == Inserted::SourceFrames;
    const QString& text = count == 1 ? (sources ? catalog.insertSourceOneText : catalog.insertOneText)
                                     : (sources ? catalog.insertSourceCountText : catalog.insertCountText);
    // A text with %1 gets the number in its place. Without it, the text for one frame stands as it
    // is and the plural text gets the number in front: 3 and "frames" give "3 frames".
    request.countText = text.contains(QStringLiteral("%1")) ? QString(text).arg(count)
                        : count == 1                        ? text
                                                            : QString::number(count) + QLatin1Char(' ') + text;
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
    // The range is checked on the int, before the cast.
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
