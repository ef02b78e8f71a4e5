#pragma once

// The one processing step shared by the effect preview, every frame of an
// apply-to-all and the strip the shared palette is taken from.

#include "effects/effect_choice.h"
#include "engine/imaging_engine.h"

namespace frameloom {

// Applies the effect of choice.effect with choice.strength to picture in
// place, then reduces it to 8 bits:
//   colour: an optimised palette of at most 235 colours, dithered with the
//           code of choice.dither;
//   grey:   an 8-bit grey picture; dithering does not apply.
// When picture carries a user palette the reduction maps onto that palette
// instead (grey pictures without dithering), so every frame of an apply ends
// on the one shared palette.
// An empty picture stays empty. Returns the first non-zero engine result, or
// 0; on failure the picture holds whatever the failing step left.
int ProcessFrame(ImagingEngine& picture, const EffectChoice& choice);

}  // namespace frameloom
