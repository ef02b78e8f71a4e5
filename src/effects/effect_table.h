#pragma once

// The effect list: which engine operation each item runs and how the strength
// slider feeds it.

#include "engine/imaging_engine.h"

namespace frameloom {

enum class EffectItem : int {
    None = 0,
    Intensity = 1,
    Contrast = 2,
    Sharpen = 3,
    Invert = 4,
    Median = 5,
    AddNoise = 6,
    Emboss = 7,
    Mosaic = 8,
    Posterize = 9,
    Solarize = 10,
};
inline constexpr int kEffectItemCount = 11;

// Slider range once an effect that uses it has been chosen, and its ticks.
enum EffectStrengthRange : int {
    kStrengthMin = -1000,
    kStrengthMax = 1000,
    kStrengthTickStep = 200,
};

// Fixed arguments of the effects that do not follow the slider.
enum EffectFixedArgument : int {
    kMedianSize = 3,
    kNoiseAllChannels = 0,
    kEmbossDirection = 7,
};

// The effect amount b = (strength + 1000) / 2, truncating toward zero, 0..1000
// for strengths in range. Strengths outside -1000..1000 are clamped first.
int EffectAmount(int strength);

// Arguments derived from b (all divisions truncate).
int MosaicBlockSize(int amount);    // b * 32 / 1000: 0..32
int PosterizeLevels(int amount);    // b * 60 / 1000 + 2: 2..62
int SolarizeThreshold(int amount);  // (b / 10) * 255 / 100: 0..255

// True for the items whose strength slider is shown: 1, 2, 3 and 7..10.
// These are also the items that give the slider its -1000..1000 range.
bool EffectUsesSlider(int effectItem);

// Runs the effect of the item on picture in place; item 0 and unknown items
// change nothing. Returns the engine's result code (0 on success).
int ApplyEffect(ImagingEngine& picture, int effectItem, int strength);

}  // namespace frameloom
