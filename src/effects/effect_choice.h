#pragma once

// The four choices of the effect tab: effect item, strength slider position,
// dithering item and reduction item. The same record is what the window keeps
// as AppliedEffect (the choices last applied to all frames) and what undo
// entries of text insertions snapshot.

#include <cstdint>

namespace frameloom {

struct EffectChoice {
    std::int32_t effect = 0;     // EffectItem, 0..10
    std::int32_t strength = 0;   // slider position, -1000..1000
    std::int32_t dither = 0;     // dithering list item, 0..8
    std::int32_t reduction = 0;  // ReductionItem, 0 colour, 1 grey

    friend bool operator==(const EffectChoice&, const EffectChoice&) = default;
};

// The choices last applied to all frames. All zero at start and after an
// apply is undone; ClearSequence sets (0, slider position, 0, 0).
using AppliedEffect = EffectChoice;

}  // namespace frameloom
