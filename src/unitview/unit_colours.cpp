#include "unitview/unit_colours.h"

#include "panelfile/device_color.h"

#include <bitset>
#include <cstddef>

namespace frameloom {

QRgb UnitColour(QRgb colour)
{
    return ToEngineColour(DecodeDeviceColor(EncodeDeviceColor(FromEngineColour(colour))));
}

UnitPalette UnitPaletteOf(const QImage& indexed)
{
    UnitPalette palette;
    palette.fill(qRgb(0, 0, 0));
    if (indexed.format() != QImage::Format_Indexed8)
        return palette;
    const QList<QRgb> table = indexed.colorTable();
    // Two bounds, because a colour table may be shorter or longer than the palette.
    for (qsizetype i = 0; i < table.size() && i < qsizetype(palette.size()); ++i)
        palette[std::size_t(i)] = UnitColour(table[i]);
    return palette;
}

bool ShowsReducedColours(const QImage& frame)
{
    if (frame.format() == QImage::Format_Indexed8)
        return true;
    if (frame.isNull())
        return false;
    // A 24-bit frame all in the unit's own colours (a panel file's frame as
    // loaded) is drawn as the unit shows it, and a save keeps it so while
    // its 235 picture colours hold every colour the frame has.
    const QImage rgb = frame.format() == QImage::Format_RGB888 ? frame : frame.convertToFormat(QImage::Format_RGB888);
    constexpr int kDropped = 8 - kDeviceChannelBits;
    constexpr uchar kLowBits = (1u << kDropped) - 1;
    std::bitset<1u << (3 * kDeviceChannelBits)> seen;
    int colours = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* p = rgb.constScanLine(y);
        for (int x = 0; x < rgb.width(); ++x, p += 3) {
            if ((p[0] | p[1] | p[2]) & kLowBits)
                return false;
            const std::size_t key = (std::size_t(p[0] >> kDropped) << (2 * kDeviceChannelBits))
                                    | (std::size_t(p[1] >> kDropped) << kDeviceChannelBits) | (p[2] >> kDropped);
            if (!seen.test(key)) {
                seen.set(key);
                if (++colours > kPictureColourCount)
                    return false;
            }
        }
    }
    return true;
}

}  // namespace frameloom
