#pragma once

// ControlTable: the one table from a catalogue key to its control. A key is
// the control's name in the window description, kept as its object name: the
// message file's captions, hints and lists are filed under it, and the tests
// find controls by it. Every page registers its controls here as it creates
// them (through ControlBuilder), so the catalogue reaches each control
// without knowing which page owns it.
//
// ControlBuilder: makes a control with its key, geometry and look in one call
// and registers it.

#include "ui/bevel_panel.h"
#include "ui/picture_button.h"

#include <QHash>
#include <QLabel>
#include <QRect>
#include <QString>

namespace frameloom {

class ControlTable {
public:
    // Registers object under its object name; the names are unique.
    void Add(QObject* object);
    // The control filed under key, or null.
    [[nodiscard]] QObject* Find(const QString& key) const { return controls_.value(key, nullptr); }
    template <typename T> [[nodiscard]] T* Find(const QString& key) const { return dynamic_cast<T*>(Find(key)); }

private:
    QHash<QString, QObject*> controls_;
};

struct ButtonStyle {
    ClickLatch latch = ClickLatch::Unchanged;
    bool transparent = false;
    CaptionShift captionShift = CaptionShift::DownOrPressed;
    QColor shadowColor = Qt::black;
};

// Navy and grey caption shadows of the buttons.
inline QColor NavyShadow()
{
    return {0, 0, 128};
}
inline QColor GreyShadow()
{
    return {128, 128, 128};
}

class ControlBuilder {
public:
    explicit ControlBuilder(ControlTable& table) : table_(table) {}

    PictureButton* Button(QWidget* parent, const char* key, const QRect& geometry, const ButtonStyle& style);
    QLabel* Label(QWidget* parent, const char* key, const QRect& geometry,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    // A label that is part of the page's surface: it takes no mouse input.
    QLabel* Caption(QWidget* parent, const char* key, const QRect& geometry,
                    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    BevelPanel* Panel(QWidget* parent, const char* key, const QRect& geometry, const QColor& colour,
                      PanelBevel bevel = PanelBevel::None);
    // Gives widget its key and geometry and registers it.
    template <typename W> W* Place(W* widget, const char* key, const QRect& geometry)
    {
        widget->setGeometry(geometry);
        return Name(widget, key);
    }
    // Gives a control that has no place of its own (a timer, a menu item) its
    // key and registers it.
    template <typename O> O* Name(O* object, const char* key)
    {
        object->setObjectName(QString::fromLatin1(key));
        table_.Add(object);
        return object;
    }

private:
    ControlTable& table_;
};

}  // namespace frameloom
