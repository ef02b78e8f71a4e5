#include "app/command_bar_layout.h"

#include "ui/caption_colour.h"
#include "ui/chrome_colors.h"

#include <QLabel>

namespace frameloom {

PictureButton* MakeCommandButton(ControlBuilder& build, QWidget* window, const char* key, int left)
{
    return build.Button(window, key, QRect(left, kCommandTop, kCommandWidth, kCommandHeight), ButtonStyle{});
}

QLabel* MakeCommandLabel(ControlBuilder& build, QWidget* window, const char* key, int left, int width)
{
    QLabel* label =
        build.Label(window, key, QRect(left, kCommandLabelTop, width, kCommandLabelHeight), Qt::AlignCenter);
    // Labels are part of the window's surface: they take no mouse input.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = label->font();
    font.setPixelSize(11);
    label->setFont(font);
    // White on the dark bar. Help, internet and exit are always available and
    // keep it.
    SetCaptionColour(label, ChromeColors::MenuLabelOn());
    return label;
}

}  // namespace frameloom
