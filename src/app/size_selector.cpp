/*
 * Builds a panel with two latching buttons and their captions, and turns a click on either into
 * one signal carrying the size. It does not change the size itself: the owner calls Latch, and the
 * current size is read back from the large button's latch. Whether the buttons are enabled and
 * whether the panel takes input are set separately, which lets the current size stay lit while
 * clicks are off.
 */
#include "app/size_selector.h"

#include "ui/bevel_panel.h"
#include "ui/caption_colour.h"
#include "ui/chrome_colors.h"
#include "ui/picture_button.h"

#include <QLabel>

namespace frameloom {

SizeSelector::SizeSelector(QWidget* window, ControlBuilder& build)
    : panel_(build.Panel(window, "SozaiPnl3", QRect(288, 116, 201, 21), ChromeColors::PageFace()))
{
    const ButtonStyle size{ClickLatch::Unchanged, true, CaptionShift::DownOrPressed, Qt::black};
    largeButton_ = build.Button(panel_, "LargeBtn", QRect(4, 4, 16, 17), size);
    largeLabel_ = build.Label(panel_, "LargeLbl", QRect(23, 3, 76, 15));
    smallButton_ = build.Button(panel_, "SmallBtn", QRect(102, 4, 16, 15), size);
    smallLabel_ = build.Label(panel_, "SmallLbl", QRect(121, 3, 76, 15));
    // Gives LargeIsCurrent a definite answer before the first call of Latch.
    largeButton_->setChecked(true);
    for (QLabel* label : {largeLabel_, smallLabel_}) {
        QFont font = label->font();
        font.setPixelSize(11);
        font.setBold(true);
        label->setFont(font);
        // Mouse events on a caption pass to the widget beneath it.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    connect(largeButton_, &QAbstractButton::clicked, this, [this] { emit sizeClicked(FrameSize::Large); });
    connect(smallButton_, &QAbstractButton::clicked, this, [this] { emit sizeClicked(FrameSize::Small); });
}

void SizeSelector::SetState(int state)
{
    switch (state) {
    case kSizeAllOn:
    case kSizeAllOff: {
        const bool on = state == kSizeAllOn;
        largeButton_->setEnabled(on);
        smallButton_->setEnabled(on);
        panel_->SetInputEnabled(on);
        const QColor colour = on ? ChromeColors::MenuLabelOn() : ChromeColors::SizeLabelOff();
        SetCaptionColour(largeLabel_, colour);
        SetCaptionColour(smallLabel_, colour);
        break;
    }
    case kSizeCurrentOnly:
        for (const auto& [button, label] :
             {std::pair{largeButton_, largeLabel_}, std::pair{smallButton_, smallLabel_}}) {
            // Goes by the latches as they are now, so call Latch before this state is set; a later
            // Latch does not recolour the captions.
            button->setEnabled(button->isChecked());
            SetCaptionColour(label, button->isChecked() ? ChromeColors::MenuLabelOn() : ChromeColors::SizeLabelOff());
        }
        panel_->SetInputEnabled(false);
        break;
    // An unknown state changes nothing.
    default:
        break;
    }
}

bool SizeSelector::LargeIsCurrent() const
{
    return largeButton_->isChecked();
}

void SizeSelector::Latch(FrameSize size)
{
    largeButton_->setChecked(size == FrameSize::Large);
    smallButton_->setChecked(size == FrameSize::Small);
}

bool SizeSelector::InputEnabled() const
{
    return panel_->InputEnabled();
}

void SizeSelector::SetInputEnabled(bool on)
{
    panel_->SetInputEnabled(on);
}

void SizeSelector::SetShown(bool shown)
{
    panel_->setVisible(shown);
}

}  // namespace frameloom
