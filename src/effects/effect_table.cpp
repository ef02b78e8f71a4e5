/*
 * Turns an effect item and a slider strength into a single engine call and hands back its result
 * code. ApplyEffect derives the 0..1000 amount once: noise and emboss take it as it is, mosaic,
 * posterize and solarize scale it further, while intensity, contrast and sharpen get the signed
 * strength itself, unclamped.
 */
#include "effects/effect_table.h"

#include <algorithm>

namespace frameloom {

int EffectAmount(int strength)
{
    // Clamping first keeps the difference within 0..2000, so -999 gives 0 and 0 gives 500.
    const int s = std::clamp(strength, int(kStrengthMin), int(kStrengthMax));
    return (s - kStrengthMin) / 2;
}

int MosaicBlockSize(int amount)
{
    // Amounts below 32 truncate to 0: 31 * 32 / 1000 is 0.
    return amount * 32 / 1000;
}
int PosterizeLevels(int amount)
{
    return amount * 60 / 1000 + 2;
}
int SolarizeThreshold(int amount)
{
    // Dividing by 10 first makes the threshold move in steps of ten: 500 and 509 both give 127.
    return (amount / 10) * 255 / 100;
}

bool EffectUsesSlider(int effectItem)
{
    switch (EffectItem(effectItem)) {
    case EffectItem::Intensity:
    case EffectItem::Contrast:
    case EffectItem::Sharpen:
    case EffectItem::Emboss:
    case EffectItem::Mosaic:
    case EffectItem::Posterize:
    case EffectItem::Solarize:
        return true;
    default:
        return false;
    }
}

int ApplyEffect(ImagingEngine& picture, int effectItem, int strength)
{
    const int b = EffectAmount(strength);
    switch (EffectItem(effectItem)) {
    case EffectItem::None:
        return kEngineOk;
    case EffectItem::Intensity:
        return picture.Intensity(strength);
    case EffectItem::Contrast:
        return picture.Contrast(strength);
    case EffectItem::Sharpen:
        return picture.Sharpen(strength);
    case EffectItem::Invert:
        return picture.Invert();
    case EffectItem::Median:
        return picture.Median(kMedianSize);
    // Noise follows the slider even though the slider is hidden for it: the
    // position is whatever it was last (0 at start, so b = 500).
    case EffectItem::AddNoise:
        return picture.AddNoise(b, kNoiseAllChannels);
    case EffectItem::Emboss:
        return picture.Emboss(kEmbossDirection, b);
    case EffectItem::Mosaic:
        return picture.Mosaic(MosaicBlockSize(b));
    case EffectItem::Posterize:
        return picture.Posterize(PosterizeLevels(b));
    case EffectItem::Solarize:
        return picture.Solarize(SolarizeThreshold(b));
    }
    // Item numbers outside the enum match no case and end here as success.
    return kEngineOk;
}

}  // namespace frameloom
