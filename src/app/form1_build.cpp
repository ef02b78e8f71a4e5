#include "app/form1_build.h"

namespace frameloom::form1build {

TGBitBtn* MakeButton(QWidget* parent, const char* name, const QRect& geometry, const ButtonStyle& style)
{
    auto* button = Place(new TGBitBtn(parent), name, geometry);
    button->SetBtnMode(style.mode);
    button->SetTransparent(style.transparent);
    button->SetCapShift(style.capShift);
    button->SetBGColor(style.bgColor);
    button->SetBevelWidth(1);
    return button;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& geometry, Qt::Alignment alignment)
{
    auto* label = Place(new QLabel(parent), name, geometry);
    label->setAlignment(alignment);
    return label;
}

TPanel* MakePanel(QWidget* parent, const char* name, const QRect& geometry, const QColor& colour,
                  PanelBevel bevel)
{
    auto* panel = Place(new TPanel(parent), name, geometry);
    panel->SetColor(colour);
    panel->SetBevel(bevel);
    return panel;
}

}  // namespace frameloom::form1build
