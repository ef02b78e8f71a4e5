/*
 * Builds buttons, labels and panels for a form. Each factory creates the control under the given
 * parent, which owns and deletes it as Qt parents do, lets Place set its name and geometry, then
 * applies the look and returns a pointer the caller must not delete.
 */
#include "app/form1_build.h"

namespace frameloom::form1build {

PictureButton* MakeButton(QWidget* parent, const char* name, const QRect& geometry, const ButtonStyle& style)
{
    auto* button = Place(new PictureButton(parent), name, geometry);
    button->SetClickLatch(style.mode);
    button->SetTransparent(style.transparent);
    button->SetCaptionShift(style.capShift);
    button->SetShadowColor(style.bgColor);
    return button;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& geometry, Qt::Alignment alignment)
{
    auto* label = Place(new QLabel(parent), name, geometry);
    label->setAlignment(alignment);
    return label;
}

BevelPanel* MakePanel(QWidget* parent, const char* name, const QRect& geometry, const QColor& colour,
                  PanelBevel bevel)
{
    auto* panel = Place(new BevelPanel(parent), name, geometry);
    panel->SetColor(colour);
    panel->SetBevel(bevel);
    return panel;
}

}  // namespace frameloom::form1build
