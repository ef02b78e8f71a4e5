#pragma once

// FontFaceDelegate: an item of the text page's font list. The family's name
// is written in the list's own (interface) font, so a symbol font's name
// stays readable; beside it a short sample shows the face itself, and a dot
// font names the pixel size its dots are drawn for. The selected item is
// white on navy.

#include <QFont>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>

namespace frameloom {

// Where and in which font each part of an item is written.
struct FontFaceItemLayout {
    QString name;    // the family, elided to its room
    QFont nameFont;  // the list's font
    QRect nameRect;
    QString note;  // a dot font's pixel size ("12px"), in the list's font; else empty
    QRect noteRect;
    QString sample;  // a few letters in the face itself
    QFont sampleFont;
    QRect sampleRect;  // right of the name and the note, never over them
};

// The layout of an item for family in rect, with the list's font.
FontFaceItemLayout LayOutFontFaceItem(const QString& family, const QRect& rect, const QFont& listFont);

class FontFaceDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace frameloom
