/*
 * Draws a frame as an enlarged picture in the unit's colours, plain or as dots with gaps. A source
 * row is turned into output values, QRgb colours or palette indices, and layOutRow then spreads it
 * over a band of scale rows in the target. Colours come from UnitPaletteOf for indexed frames and
 * from a lookup table, built once, for 24-bit ones. The RGB and the index drawing share scale, gap
 * and row writer, so a dot lies at the same place in both.
 */
#include "unitview/unit_drawing.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace frameloom {

namespace {

// Writes one frame row, already turned into output values, as `scale` rows of
// the drawing: each value fills scale - gap columns, then gap columns of
// gapValue; the last gap rows of the band are all gapValue.
template <typename Value>
void layOutRow(const Value* values, int width, int scale, int gap, Value gapValue, uchar* firstRow,
               qsizetype bytesPerLine)
{
    // QImage starts its scan lines on 32-bit boundaries, so a row may be written as QRgb as well
    // as in bytes.
    auto* row = reinterpret_cast<Value*>(firstRow);
    const int dot = scale - gap;
    for (int x = 0; x < width; ++x) {
        // At scale 3 with gap 1, x = 2 starts at column 6: columns 6 and 7 take its value, column
        // 8 the gap value. With gap 0 the second fill covers nothing.
        Value* cell = row + std::size_t(x) * std::size_t(scale);
        std::fill(cell, cell + dot, values[x]);
        std::fill(cell + dot, cell + scale, gapValue);
    }
    const std::size_t rowBytes = std::size_t(width) * std::size_t(scale) * sizeof(Value);
    // The first row already has its gap columns, so the dot's other rows are plain copies of it.
    for (int k = 1; k < dot; ++k)
        std::memcpy(firstRow + k * bytesPerLine, firstRow, rowBytes);
    for (int k = dot; k < scale; ++k) {
        auto* gapRow = reinterpret_cast<Value*>(firstRow + k * bytesPerLine);
        std::fill(gapRow, gapRow + std::size_t(width) * std::size_t(scale), gapValue);
    }
}

// The unit's colour of each channel value: what the device colour keeps of it.
struct ChannelTable {
    // Worked out through red and used for green and blue too, which holds while the device colour
    // keeps the same five bits of each channel; 13 becomes 8.
    std::array<std::uint8_t, 256> level{};
    ChannelTable()
    {
        for (int v = 0; v < 256; ++v)
            level[std::size_t(v)] = std::uint8_t(qRed(UnitColour(qRgb(v, 0, 0))));
    }
};

const ChannelTable& channelTable()
{
    // Built on the first call; C++ runs this initialisation once even if several threads arrive
    // together.
    static const ChannelTable table;
    return table;
}

}  // namespace

int UnitScaleOf(const UnitDrawing& drawing)
{
    return std::clamp(drawing.scale, int(kUnitScaleMin), int(kUnitScaleMax));
}

int DotGap(int scale)
{
    if (scale <= 1)
        return 0;
    // Scales 5 and 6 both leave dots of 4 pixels, with gaps of 1 and 2.
    return scale >= 6 ? 2 : 1;
}

QSize UnitPictureSize(QSize frame, const UnitDrawing& drawing)
{
    const int scale = UnitScaleOf(drawing);
    return {frame.width() * scale, frame.height() * scale};
}

void DrawUnitFrame(const QImage& frame, const UnitDrawing& drawing, QImage& target)
{
    if (frame.isNull()) {
        target = QImage();
        return;
    }
    // The two branches below rely on this: the source has either one index byte a pixel or three
    // bytes in the order red, green, blue.
    const QImage source = frame.format() == QImage::Format_Indexed8 || frame.format() == QImage::Format_RGB888
                              ? frame
                              : frame.convertToFormat(QImage::Format_RGB888);
    const QSize size = UnitPictureSize(source.size(), drawing);
    if (target.size() != size || target.format() != QImage::Format_RGB32)
        target = QImage(size, QImage::Format_RGB32);
    // A picture too large to allocate comes back null and has no rows to write.
    if (target.isNull())
        return;
    const int scale = UnitScaleOf(drawing);
    const int gap = drawing.look == UnitLook::Dots ? DotGap(scale) : 0;
    // qRgb sets full alpha, so an alpha given in drawing.gap is dropped.
    const QRgb gapColour = qRgb(qRed(drawing.gap), qGreen(drawing.gap), qBlue(drawing.gap));
    const int width = source.width();
    std::vector<QRgb> values(std::size_t(width), 0);

    if (source.format() == QImage::Format_Indexed8) {
        const UnitPalette palette = UnitPaletteOf(source);
        for (int y = 0; y < source.height(); ++y) {
            const uchar* indices = source.constScanLine(y);
            for (int x = 0; x < width; ++x)
                values[std::size_t(x)] = palette[indices[x]];
            layOutRow(values.data(), width, scale, gap, gapColour, target.scanLine(y * scale), target.bytesPerLine());
        }
    } else {
        const auto& level = channelTable().level;
        for (int y = 0; y < source.height(); ++y) {
            const uchar* rgb = source.constScanLine(y);
            for (int x = 0; x < width; ++x, rgb += 3)
                values[std::size_t(x)] = qRgb(level[rgb[0]], level[rgb[1]], level[rgb[2]]);
            layOutRow(values.data(), width, scale, gap, gapColour, target.scanLine(y * scale), target.bytesPerLine());
        }
    }
}

QImage DrawUnitFrame(const QImage& frame, const UnitDrawing& drawing)
{
    QImage target;
    DrawUnitFrame(frame, drawing, target);
    return target;
}

QImage DrawUnitIndices(const QImage& indexed, const UnitDrawing& drawing, int gapIndex)
{
    if (indexed.format() != QImage::Format_Indexed8 || gapIndex < 0 || gapIndex > 255)
        return {};
    QImage target(UnitPictureSize(indexed.size(), drawing), QImage::Format_Indexed8);
    if (target.isNull())
        return {};
    UnitPalette palette = UnitPaletteOf(indexed);
    // Pixels that use gapIndex themselves turn into the gap colour too, so the caller has to pick
    // an entry it can give up.
    palette[std::size_t(gapIndex)] = qRgb(qRed(drawing.gap), qGreen(drawing.gap), qBlue(drawing.gap));
    target.setColorTable(QList<QRgb>(palette.begin(), palette.end()));
    const int scale = UnitScaleOf(drawing);
    const int gap = drawing.look == UnitLook::Dots ? DotGap(scale) : 0;
    for (int y = 0; y < indexed.height(); ++y)
        layOutRow(indexed.constScanLine(y), indexed.width(), scale, gap, uchar(gapIndex), target.scanLine(y * scale),
                  target.bytesPerLine());
    return target;
}

}  // namespace frameloom
