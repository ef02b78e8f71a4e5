#pragma once

// The names frameloom-cli make takes for the effect and text tabs' lists: the
// English message file's words for each item, in lower case, with hyphens for
// spaces (a list item "Error diffusion (Floyd-Steinberg)" is named by the
// words that tell it from the others: "floyd-steinberg").

#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace frameloom {

struct NamedItem {
    const char* name;
    int item;  // the list's item index, as the window's list holds it
};

// The lists, each in the order of its items; the catalogue section each list
// is named after is given for the tests that compare them.
std::span<const NamedItem> EffectNames();      // [CEffect]
std::span<const NamedItem> DitherNames();      // [Dithering]
std::span<const NamedItem> ReductionNames();   // [DecColor]
std::span<const NamedItem> ColourNames();      // [FontColor]
std::span<const NamedItem> DecorationNames();  // [FontEffect]
std::span<const NamedItem> PatternNames();     // [Animation]
std::span<const NamedItem> ScrollNames();      // [FontMotion] items 2..5

// The item of name (compared without case); nullopt for an unknown name.
std::optional<int> ItemNamed(std::span<const NamedItem> names, const QString& name);

// The names of a list, in item order, for --list and usage errors.
QStringList NamesOf(std::span<const NamedItem> names);

}  // namespace frameloom
