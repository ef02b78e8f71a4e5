/*
 * Makes the three mode buttons with their labels and lamps and keeps their looks in step with the
 * mode it is told. Latch, ShowLamp and SetEnabled are set from outside and independently of each
 * other; between those calls the mouse signals light and clear a lamp as its button is used.
 */
#include "app/work_mode_buttons.h"

#include "app/command_bar_layout.h"
#include "ui/artwork.h"
#include "ui/caption_colour.h"
#include "ui/chrome_colors.h"
#include "ui/picture_button.h"
#include "ui/picture_label.h"

#include <QLabel>
#include <QMouseEvent>

namespace frameloom {

WorkModeButtons::WorkModeButtons(QWidget* window, ControlBuilder& build)
{
    struct Place {
        WorkMode mode;
        const char* button;
        const char* label;
        const char* lamp;
        int left;
        int lampLeft;
    };
    const Place places[] = {
        {WorkMode::Movie, "abbInPic", "MenuLbl1", "Lumi1", 50, 44},
        {WorkMode::Still, "PictBtn", "MenuLbl2", "Lumi2", 100, 94},
        {WorkMode::Link, "LinkBtn", "MenuLbl3", "Lumi3", 150, 144},
    };
    // The places are read by the index of modes_, so both must have the same length. Buttons,
    // labels and lamps are made in separate passes, which puts later ones above earlier ones where
    // siblings overlap.
    for (size_t i = 0; i < modes_.size(); ++i)
        modes_[i] = {places[i].mode, MakeCommandButton(build, window, places[i].button, places[i].left), nullptr,
                     nullptr};
    for (size_t i = 0; i < modes_.size(); ++i)
        modes_[i].label = MakeCommandLabel(build, window, places[i].label, places[i].left);
    const ScaledPicture lit = LampPicture();
    for (size_t i = 0; i < modes_.size(); ++i) {
        // Lamps are 55 wide but 50 apart: the first covers 44 to 98 and the second starts at 94.
        // Being transparent to the mouse, they let clicks through to what lies beneath.
        auto* lamp = build.Place(new PictureLabel(window), places[i].lamp, QRect(places[i].lampLeft, kLampTop, 55, 11));
        lamp->setAttribute(Qt::WA_TransparentForMouseEvents);
        lamp->SetPicture(lit);
        lamp->hide();
        modes_[i].lamp = lamp;
    }

    // Each handler captures a copy of its entry, pointers included, so this must follow the loop
    // that fills in the lamps; earlier copies would hold a null lamp.
    for (const Mode& mode : modes_) {
        connect(mode.button, &PictureButton::mousePressed, this, [this, mode] { lampFollowsMouse(mode, true); });
        connect(mode.button, &PictureButton::mouseMoved, this, [this, mode] { lampFollowsMouse(mode, false); });
        connect(mode.button, &PictureButton::mouseReleased, this, [this, mode] { lampFollowsMouse(mode, false); });
    }
}

void WorkModeButtons::Latch(WorkMode mode)
{
    for (const Mode& m : modes_)
        m.button->setChecked(m.mode == mode);
}

void WorkModeButtons::ShowLamp(WorkMode mode)
{
    for (const Mode& m : modes_)
        m.lamp->setVisible(m.mode == mode);
}

void WorkModeButtons::SetEnabled(bool on)
{
    for (const Mode& m : modes_) {
        m.button->setEnabled(on);
        SetCaptionColour(m.label, on ? ChromeColors::MenuLabelOn() : ChromeColors::MenuLabelOff());
    }
}

// A press lights the lamp without asking the button's state; a move or release leaves it lit only
// if that state ranks above kStateDisabled.
void WorkModeButtons::lampFollowsMouse(const Mode& mode, bool pressed)
{
    // Lit while held as feedback, and for the current mode (its button is latched).
    mode.lamp->setVisible(pressed || mode.button->ButtonState() > kStateDisabled);
}

}  // namespace frameloom
