/*
 * Lays out and paints a font list item as columns settled from the right edge inward: the sample,
 * a pixel note for dot fonts, then the name in what is left. paint() gets the rectangles, fonts
 * and texts from LayOutFontFaceItem on each call and adds just the colours, so no layout is kept
 * between items. sizeHint() gives the items one height, whatever face they show.
 */
#include "app/font_face_item.h"

#include "text/dot_fonts.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace frameloom {

namespace {

enum FontItemLook : int {
    kFontItemHeight = 24,
    kSamplePointSize = 12,
    kPadding = 3,
    kGap = 8,
};

// Letters most faces have; a symbol face shows its own signs for them.
QString sampleText()
{
    return QStringLiteral("Abc");
}

}  // namespace

FontFaceItemLayout LayOutFontFaceItem(const QString& family, const QRect& rect, const QFont& listFont)
{
    FontFaceItemLayout layout;
    layout.nameFont = listFont;
    layout.sampleFont = QFont(family);
    layout.sampleFont.setPointSize(kSamplePointSize);
    layout.sample = sampleText();

    const QRect inner = rect.adjusted(kPadding, 0, -kPadding, 0);
    // The sample takes at most a third of the item; the name the rest.
    const int sampleWidth =
        std::min(QFontMetrics(layout.sampleFont).horizontalAdvance(layout.sample), inner.width() / 3);
    // QRect::right() is left + width - 1, hence the + 1. With rect 200 wide from x = 0, inner
    // spans 3 to 196; a sample capped at 194 / 3 = 64 starts at 133, which leaves right at 125.
    layout.sampleRect = QRect(inner.right() - sampleWidth + 1, inner.top(), sampleWidth, inner.height());
    int right = layout.sampleRect.left() - kGap;
    if (const int pixels = DotFontPixels(family); pixels > 0) {
        layout.note = QStringLiteral("%1px").arg(pixels);
        const int noteWidth = QFontMetrics(listFont).horizontalAdvance(layout.note);
        layout.noteRect = QRect(right - noteWidth + 1, inner.top(), noteWidth, inner.height());
        right = layout.noteRect.left() - kGap;
    }
    // Clamped because in a narrow item right can fall before inner.left(); the name then gets no
    // width.
    const int nameWidth = std::max(0, right - inner.left());
    layout.nameRect = QRect(inner.left(), inner.top(), nameWidth, inner.height());
    layout.name = QFontMetrics(listFont).elidedText(family, Qt::ElideRight, nameWidth);
    return layout;
}

void FontFaceDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const FontFaceItemLayout layout =
        LayOutFontFaceItem(index.data(Qt::DisplayRole).toString(), option.rect, option.font);
    painter->save();
    painter->fillRect(option.rect, selected ? QColor(0, 0, 128) : QColor(255, 255, 255));
    painter->setPen(selected ? Qt::white : Qt::black);
    painter->setFont(layout.nameFont);
    painter->drawText(layout.nameRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, layout.name);
    if (!layout.note.isEmpty()) {
        painter->setPen(selected ? Qt::white : Qt::darkGray);
        painter->drawText(layout.noteRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, layout.note);
    }
    painter->setFont(layout.sampleFont);
    // A sample wider than its third loses its left part, being right-aligned; restore() lifts this
    // clip before the painter is used again.
    painter->setClipRect(layout.sampleRect);
    painter->drawText(layout.sampleRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, layout.sample);
    painter->restore();
}

QSize FontFaceDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return {QStyledItemDelegate::sizeHint(option, index).width(), kFontItemHeight};
}

}  // namespace frameloom
