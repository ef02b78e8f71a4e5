/*
 * Builds page controls and files them under their object names. Button, Label and Panel pass a new
 * widget to Place, which sets geometry and key and calls Add, and then apply the look; Caption
 * builds on Label. The parent widget owns the control, while the table keeps a plain pointer.
 */
#include "app/control_table.h"

namespace frameloom {

void ControlTable::Add(QObject* object)
{
    // The name must be set before Add. A second insert under one name would replace the first
    // object, and Find would no longer reach it.
    Q_ASSERT(!controls_.contains(object->objectName()));
    controls_.insert(object->objectName(), object);
}

PictureButton* ControlBuilder::Button(QWidget* parent, const char* key, const QRect& geometry, const ButtonStyle& style)
{
    auto* button = Place(new PictureButton(parent), key, geometry);
    button->SetClickLatch(style.latch);
    button->SetTransparent(style.transparent);
    button->SetCaptionShift(style.captionShift);
    button->SetShadowColor(style.shadowColor);
    return button;
}

QLabel* ControlBuilder::Label(QWidget* parent, const char* key, const QRect& geometry, Qt::Alignment alignment)
{
    auto* label = Place(new QLabel(parent), key, geometry);
    label->setAlignment(alignment);
    return label;
}

QLabel* ControlBuilder::Caption(QWidget* parent, const char* key, const QRect& geometry, Qt::Alignment alignment)
{
    QLabel* label = Label(parent, key, geometry, alignment);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

BevelPanel* ControlBuilder::Panel(QWidget* parent, const char* key, const QRect& geometry, const QColor& colour,
                                  PanelBevel bevel)
{
    auto* panel = Place(new BevelPanel(parent), key, geometry);
    panel->SetColor(colour);
    panel->SetBevel(bevel);
    return panel;
}

}  // namespace frameloom
