/*
 * Checks the item and strength lookups against tables of literal values, including both ends of
 * the slider and items outside the lists.
 */
#include "effects/effect_table.h"
#include "effects/reduction_table.h"

#include <gtest/gtest.h>

namespace frameloom {
namespace {

// One strength with the amount it maps to and the three effect settings derived from that amount,
// not from the strength itself.
struct StrengthCase {
    int strength;
    int amount;
    int mosaic;
    int posterize;
    int solarize;
};

TEST(EffectTable, StrengthArithmetic)
{
    // The amount is half the distance from -1000: -998 gives 2 / 2 = 1, and 0 gives 500.
    const StrengthCase cases[] = {
        {-1000, 0, 0, 2, 0}, {-999, 0, 0, 2, 0},  // (1 / 2) truncates to 0
        {-998, 1, 0, 2, 0},  {0, 500, 16, 32, 127}, {1000, 1000, 32, 62, 255},
    };
    for (const StrengthCase& c : cases) {
        SCOPED_TRACE(c.strength);
        const int b = EffectAmount(c.strength);
        EXPECT_EQ(b, c.amount);
        EXPECT_EQ(MosaicBlockSize(b), c.mosaic);
        EXPECT_EQ(PosterizeLevels(b), c.posterize);
        EXPECT_EQ(SolarizeThreshold(b), c.solarize);
    }
}

TEST(EffectTable, SliderShownExactlyForStrengthEffects)
{
    // The array's position is the effect item, so reordering the effects means reordering it too.
    const bool shown[kEffectItemCount] = {false, true, true, true, false, false, false, true, true, true, true};
    for (int item = 0; item < kEffectItemCount; ++item)
        EXPECT_EQ(EffectUsesSlider(item), shown[item]) << "effect " << item;
    EXPECT_FALSE(EffectUsesSlider(-1));
    EXPECT_FALSE(EffectUsesSlider(kEffectItemCount));
}

TEST(ReductionTable, DitherItemsMapToEngineCodes)
{
    // Written as numbers so that a renumbered enum fails here.
    const int codes[kDitherItemCount] = {3, 6, 0, 7, 1, 2, 4, 5, 8};
    for (int item = 0; item < kDitherItemCount; ++item)
        EXPECT_EQ(int(DitherCodeForItem(item)), codes[item]) << "item " << item;
    // Out-of-range items fall back to the first item's code.
    EXPECT_EQ(int(DitherCodeForItem(-1)), 3);
    EXPECT_EQ(int(DitherCodeForItem(9)), 3);
}

}  // namespace
}  // namespace frameloom
