/*
 * Keeps the fixed tables that tie the words of the command line to item numbers, and the two
 * functions that search and print them. Callers get a table as a span from its accessor and hand
 * it to ItemNamed to turn a word into its number, or to NamesOf for help and error texts. The
 * tables are constant, so the spans stay valid for the whole run.
 */
#include "cli/make_names.h"

namespace frameloom {

namespace {

// The number beside a name is what callers receive; the position in the table is not used. A new
// entry therefore needs its own right number.
constexpr NamedItem kEffects[] = {
    {"none", 0},      {"brightness", 1}, {"contrast", 2}, {"sharpen", 3},   {"invert", 4},    {"median", 5},
    {"add-noise", 6}, {"emboss", 7},     {"mosaic", 8},   {"posterize", 9}, {"solarize", 10},
};

// Here "none" is item 2 and not 0, so item 0, which make_recipe.cpp falls back to, is "burkes".
constexpr NamedItem kDithers[] = {
    {"burkes", 0}, {"stevenson-arce", 1},      {"none", 2},
    {"bayer", 3},  {"floyd-steinberg", 4},     {"stucki", 5},
    {"sierra", 6}, {"jarvis-judice-ninke", 7}, {"clustered-dot", 8},
};

constexpr NamedItem kReductions[] = {{"colour", 0}, {"grey", 1}};

constexpr NamedItem kColours[] = {
    {"black", 0},  {"white", 1}, {"slate", 2},    {"brown", 3},       {"orange", 4}, {"red", 5},   {"magenta", 6},
    {"purple", 7}, {"blue", 8},  {"sky-blue", 9}, {"light-cyan", 10}, {"green", 11}, {"lime", 12}, {"yellow", 13},
};

constexpr NamedItem kDecorations[] = {{"plain", 0}, {"outline", 1}, {"shadow", 2}, {"raised", 3}, {"sunken", 4}};

// The motion list's scrolls, by their direction; its items 0 and 1 (still,
// travel) are chosen by --at and --to instead.
constexpr NamedItem kScrolls[] = {{"left", 2}, {"right", 3}, {"up", 4}, {"down", 5}};

constexpr NamedItem kPatterns[] = {
    {"track", 0},     {"track-there-and-back", 1},     {"dissolve", 2},   {"dissolve-there-and-back", 3},
    {"wipe-down", 4}, {"wipe-down-there-and-back", 5}, {"wipe-right", 6}, {"wipe-right-there-and-back", 7},
};

}  // namespace

std::span<const NamedItem> EffectNames()
{
    return kEffects;
}
std::span<const NamedItem> DitherNames()
{
    return kDithers;
}
std::span<const NamedItem> ReductionNames()
{
    return kReductions;
}
std::span<const NamedItem> ColourNames()
{
    return kColours;
}
std::span<const NamedItem> DecorationNames()
{
    return kDecorations;
}
std::span<const NamedItem> PatternNames()
{
    return kPatterns;
}
std::span<const NamedItem> ScrollNames()
{
    return kScrolls;
}

// The whole name must match, apart from case: "Sky-Blue" gives 8 + 1 = 9 from the colours, "sky"
// gives nullopt. The extra word "greyscale" is accepted for the reductions alone, which are
// recognised by the address of their table; a copied table would not get it.
std::optional<int> ItemNamed(std::span<const NamedItem> names, const QString& name)
{
    for (const NamedItem& n : names)
        if (name.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return n.item;
    // The catalogue's own word for grey ("Greyscale") is taken too.
    if (names.data() == kReductions && name.compare(QLatin1String("greyscale"), Qt::CaseInsensitive) == 0)
        return 1;
    return std::nullopt;
}

// Follows the order of the table. Extra words that ItemNamed accepts, such as "greyscale", do not
// appear here.
QStringList NamesOf(std::span<const NamedItem> names)
{
    QStringList list;
    for (const NamedItem& n : names)
        list << QLatin1String(n.name);
    return list;
}

}  // namespace frameloom
