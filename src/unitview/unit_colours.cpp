/*
 * Reduces colours to those the unit can show, singly or as a whole table, by a round trip through
 * the device colour.
 */
#include "unitview/unit_colours.h"

#include "panelfile/device_color.h"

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

bool ShowsReducedColours(const QImage& frame) { return frame.format() == QImage::Format_Indexed8; }

}  // namespace frameloom
