// The source page's calls into the other pages: the crop editor (through the
// hooks it installs) and the output sequences.

#include "app/form1.h"

#include "app/data_files.h"
#include "app/ini_file.h"
#include "ui/picture_button.h"

namespace frameloom {

void TForm1::ResetCropRects()
{
    if (sourceCropHooks.resetCropRects)
        sourceCropHooks.resetCropRects();
}

void TForm1::DropCropEditing()
{
    abbCutS->setChecked(false);
    abbCutE->setChecked(false);
    if (sourceCropHooks.dropEditing)
        sourceCropHooks.dropEditing();
}

void TForm1::LimitCropFrames(int lastFrame)
{
    if (sourceCropHooks.limitFrames)
        sourceCropHooks.limitFrames(lastFrame);
}

void TForm1::StopOutputPreview()
{
    player_->Stop();
}

void TForm1::ClearOutputSequences()
{
    output_->ClearSequence(FrameSize::Large);
    output_->ClearSequence(FrameSize::Small);
}

void TForm1::ShowOutputFrame()
{
    output_->ShowFrame();
}

QString TForm1::ReadMessageText(const QString& section, const QString& key) const
{
    IniFile file;
    file.Load(ResolveDataFile(QStringLiteral(".MSG")));
    return file.ReadString(section, key, QString());
}

}  // namespace frameloom
