#pragma once

// The colour a label, check box or caption strip writes its caption in.

#include <QPalette>
#include <QWidget>

namespace frameloom {

// With alsoInputText the colour of text typed into the control as well.
inline void SetCaptionColour(QWidget* control, const QColor& colour, bool alsoInputText = false)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, colour);
    if (alsoInputText)
        palette.setColor(QPalette::Text, colour);
    control->setPalette(palette);
}

}  // namespace frameloom
