/*
 * Looks a face up in a fixed table and derives from its native pixel size which sizes the size
 * field accepts; a face not in the table gets the default rule.
 */
#include "text/dot_fonts.h"

#include <algorithm>

namespace frameloom {

namespace {

const DotFont kDotFonts[] = {
    {"MisakiGothic", 8}, {"MisakiGothic2nd", 8}, {"MisakiMincho", 8},  {"Unifont", 16},
    {"Unifont-JP", 16},  {"Unifont Upper", 16},  {"Unifont CSUR", 16},
};

}  // namespace

std::span<const DotFont> KnownDotFonts()
{
    return kDotFonts;
}

int DotFontPixels(const QString& family)
{
    for (const DotFont& font : kDotFonts)
        if (family.compare(QLatin1String(font.family), Qt::CaseInsensitive) == 0)
            return font.pixels;
    return 0;
}

std::vector<int> DotFontSizes(int native)
{
    std::vector<int> sizes;
    if (native <= 0)
        return sizes;
    // Added without checking the limit, so the list is never empty for a positive native size;
    // SizeRuleOf relies on that when it calls back().
    sizes.push_back(native);
    for (int size = 2 * native; size <= kPixelSizeMax; size += native)
        sizes.push_back(size);
    return sizes;
}

FontSizeRule SizeRuleOf(const QString& face)
{
    const int native = DotFontPixels(face);
    if (native <= 0)
        return {};
    return {true, native, DotFontSizes(native).back(), native};
}

int DotMultiple(int pixelSize, int native)
{
    // With a native size of 8, 24 gives 3 and 20 gives 0.
    if (pixelSize <= 0 || native <= 0 || pixelSize % native != 0)
        return 0;
    return pixelSize / native;
}

}  // namespace frameloom
