// The main window's links to its output column and preview buttons: what the
// other pages do when the output shows a frame, changes size, drops frames
// or ends playback.

#include "app/form1.h"

#include "app/messages.h"
#include "ui/picture_view.h"
#include "ui/bevel_panel.h"
#include "ui/picture_button.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSlider>

namespace frameloom {

void TForm1::connectOutputHandlers()
{
    output_->Connect(*sizeSelector_);
    PanelFileFolder = work_.startFolder;
    player_->Connect(*output_);

    connect(output_.get(), &OutputColumn::aboutToShowFrame, this, [this] { EndCropMarking(MarkingEnd::FirstMarking); });
    connect(output_.get(), &OutputColumn::aboutToChangeSize, this, [this] { EndCropMarking(MarkingEnd::BothMarkings); });
    connect(output_.get(), &OutputColumn::sizeChanged, this, [this](FrameSize size) {
        std::optional<QSize> picture;
        if (LeadIn && LeadIn->HasPicture())
            picture = LeadIn->Picture().size();
        ResetCropToSize(StartRectSize(size, picture));
    });
    connect(output_.get(), &OutputColumn::sequenceCleared, this, [this] { RedrawEditedCrop(); });

    connectFileHandlers();
}

void TForm1::SwitchWorkModeForLoad(WorkMode mode)
{
    // The mode commands with no sender switch and lay out without importing;
    // they ask themselves when frames of another mode would be thrown away.
    switch (mode) {
    case WorkMode::Movie:
    case WorkMode::Still:
    case WorkMode::Link: ModeButton(mode, false); break;
    case WorkMode::None: break;
    }
}

}  // namespace frameloom
