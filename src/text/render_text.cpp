#include "text/render_text.h"

#include "text/dot_fonts.h"
#include "text/font_colors.h"
#include "text/text_decoration.h"

#include "engine/imaging_engine.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace frameloom {

namespace {

// Text is laid out as on a 96 dpi screen, whatever the device.
enum FontResolution : int { kScreenDpi = 96, kPointsPerInch = 72 };

// Room added to every line's width, and the picture's extra height.
enum TextPadding : int { kExtraWidth = 4, kExtraHeight = 2 };

// Sizes beyond any the size field accepts are drawn at this size at most.
enum FontSizeCeiling : int { kFontSizeCeiling = 200 };

QString LastCharacter(const QString& line)
{
    if (line.isEmpty())
        return {};
    // A character outside the basic plane is two UTF-16 units.
    if (line.size() >= 2 && line.back().isLowSurrogate() && line[line.size() - 2].isHighSurrogate())
        return line.right(2);
    return line.right(1);
}

QColor InkColour(StrokeInk ink, const TextStyle& style)
{
    switch (ink) {
    case StrokeInk::Colour:
        return QColor::fromRgb(FontColor(style.colour));
    case StrokeInk::Default:
        return QColor::fromRgb(style.defaultInk);
    case StrokeInk::White:
        return Qt::white;
    case StrokeInk::Black:
        return Qt::black;
    }
    return Qt::black;
}

// Strokes form the outer loop, so a later stroke lies over the earlier ones across the whole text,
// neighbouring lines included.
void DrawLines(QImage& target, const QStringList& lines, int lineHeight, const QFont& font,
               const std::vector<GlyphStroke>& strokes, const TextStyle& style)
{
    QPainter painter(&target);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font);
    // drawText places the baseline, not the top, so the ascent is added to bring line i's top to i
    // * lineHeight + dy.
    const int ascent = QFontMetrics(font).ascent();
    for (const GlyphStroke& stroke : strokes) {
        painter.setPen(InkColour(stroke.ink, style));
        for (qsizetype i = 0; i < lines.size(); ++i)
            painter.drawText(QPoint(stroke.dx, int(i) * lineHeight + stroke.dy + ascent), lines[i]);
    }
}

// Every pixel of picture as a square of factor × factor pixels.
QImage Enlarged(const QImage& picture, int factor)
{
    QImage out(picture.width() * factor, picture.height() * factor, picture.format());
    const int depth = picture.depth() / 8;
    for (int y = 0; y < out.height(); ++y) {
        const uchar* from = picture.constScanLine(y / factor);
        uchar* to = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x)
            std::copy_n(from + (x / factor) * depth, depth, to + x * depth);
    }
    return out;
}

TextPictures RenderAtSize(const QStringList& lines, const TextStyle& style);

}  // namespace

QFont TextFont(const TextStyle& style)
{
    QFont font(style.face);
    if (style.pixelSize > 0) {
        font.setPixelSize(std::clamp(style.pixelSize, 1, int(kFontSizeCeiling)));
    } else {
        const int size = std::clamp(style.pointSize, 1, int(kFontSizeCeiling));
        font.setPixelSize((size * kScreenDpi + kPointsPerInch / 2) / kPointsPerInch);
    }
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setStrikeOut(style.strikeOut);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setKerning(false);
    return font;
}

TextPictures RenderText(const QStringList& lines, const TextStyle& style)
{
    // A dot font at a multiple of its size: drawn at its own size, where its
    // bitmaps are exact, then each dot made a square; decorations and the
    // padding grow with it, so they stay whole dots too.
    const int native = DotFontPixels(style.face);
    const int multiple = DotMultiple(style.pixelSize, native);
    if (multiple <= 1)
        return RenderAtSize(lines, style);
    TextStyle dots = style;
    dots.pixelSize = native;
    TextPictures pictures = RenderAtSize(lines, dots);
    if (!IsAcceptablePictureSize(qint64(pictures.image.width()) * multiple, qint64(pictures.image.height()) * multiple))
        return RenderAtSize({}, style);
    pictures.image = Enlarged(pictures.image, multiple);
    pictures.mask = Enlarged(pictures.mask, multiple);
    return pictures;
}

namespace {

TextPictures RenderAtSize(const QStringList& allLines, const TextStyle& style)
{
    const QStringList lines = allLines.mid(0, kRenderLineLimit);
    const QFont font = TextFont(style);
    const QFontMetrics metrics(font);

    int lineHeight = 0;
    int width = 0;
    for (const QString& line : lines) {
        lineHeight = std::max(lineHeight, metrics.height());
        const int lastWidth = metrics.horizontalAdvance(LastCharacter(line));
        width = std::max(width, metrics.horizontalAdvance(line) + (lastWidth >> 1));
    }
    width += kExtraWidth;
    if (style.italic && !lines.isEmpty())
        width += metrics.height() / 2;
    int height = lineHeight * int(lines.size()) + kExtraHeight;

    TextPictures out;
    // A text too large for any picture renders as no text at all.
    const bool drawable = IsAcceptablePictureSize(width, height);
    if (!drawable) {
        width = kExtraWidth;
        height = kExtraHeight;
    }
    QImage image(width, height, QImage::Format_RGB32);
    QImage mask(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    mask.fill(Qt::white);
    if (drawable && !lines.isEmpty()) {
        DrawLines(mask, lines, lineHeight, font, MaskStrokes(style.decoration), style);
        DrawLines(image, lines, lineHeight, font, ImageStrokes(style.decoration), style);
    }
    out.image = image.convertToFormat(QImage::Format_RGB888);
    out.mask = mask.convertToFormat(QImage::Format_RGB888);
    return out;
}

}  // namespace

}  // namespace frameloom
