#pragma once

// Small factories the layout files of TForm1 share: every control gets its
// object name and geometry in one call.

#include "ui/bevel_panel.h"
#include "ui/picture_button.h"

#include <QLabel>
#include <QRect>

namespace frameloom::form1build {

struct ButtonStyle {
    ClickLatch mode = ClickLatch::Unchanged;
    bool transparent = false;
    CaptionShift capShift = CaptionShift::DownOrPressed;
    QColor bgColor = Qt::black;
};

// Navy, grey and white shadow colours of the button instances.
inline QColor Navy() { return {0, 0, 128}; }
inline QColor Grey() { return {128, 128, 128}; }

PictureButton* MakeButton(QWidget* parent, const char* name, const QRect& geometry, const ButtonStyle& style);
QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& geometry,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
BevelPanel* MakePanel(QWidget* parent, const char* name, const QRect& geometry, const QColor& colour,
                  PanelBevel bevel = PanelBevel::None);
// Gives w its object name and geometry.
template <typename W>
W* Place(W* w, const char* name, const QRect& geometry)
{
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(geometry);
    return w;
}

}  // namespace frameloom::form1build
