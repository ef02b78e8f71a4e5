// Output sequences, playback and files. Default, inert implementation until
// the output page takes this file over.

#include "app/form1.h"

namespace frameloom {

void TForm1::connectOutputHandlers() {}

void TForm1::SelectSize(FrameSize) {}

void TForm1::SetCurrentIndexFromSlider() {}

}  // namespace frameloom

// ---- steps that reach into other pages --------------------------------------

namespace frameloom {

void TForm1::SwitchWorkModeForLoad(WorkMode mode)
{
    // The mode commands with no sender switch and lay out without importing;
    // they ask themselves when frames of another mode would be thrown away.
    switch (mode) {
    case WorkMode::Movie: abbInPicClick(nullptr); break;
    case WorkMode::Still: PictBtnClick(nullptr); break;
    case WorkMode::Link: LinkBtnClick(nullptr); break;
    case WorkMode::None: break;
    }
}

void TForm1::redrawCropMarking() {}

void TForm1::resetCropForSize(QSize) {}

void TForm1::resetTextPlacement() {}

void TForm1::resetAppliedEffect(const UndoSnapshot&) {}

}  // namespace frameloom
