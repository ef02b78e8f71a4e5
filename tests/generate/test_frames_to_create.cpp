/*
 * Runs one table of typed texts through the three field functions against a range of 1 to 60 that
 * holds 55, so each row shows what the same text gives on a change, on leaving and on a key
 * release.
 */
#include "generate/frames_to_create.h"

#include <gtest/gtest.h>

namespace frameloom {
namespace {

TEST(FramesToCreate, FieldRules)
{
    const SpinnerRange spin{1, 60, 55};
    struct Case {
        const char* text;
        std::optional<int> changed;
        const char* left;
        std::optional<QString> keyUp;
    };
    // Only 12 is taken as typed; the rest fall back to 55 on leaving.
    const Case cases[] = {
        {"12", 12, "12", QStringLiteral("12")},           {"0", std::nullopt, "55", QStringLiteral("1")},
        {"61", std::nullopt, "55", QStringLiteral("60")}, {"999999999999", std::nullopt, "55", QStringLiteral("60")},
        {"-3", std::nullopt, "55", QStringLiteral("1")},  {"1a", std::nullopt, "55", QStringLiteral("1")},
        {"", std::nullopt, "55", std::nullopt},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(FramesFieldChanged(text, spin), c.changed) << c.text;
        EXPECT_EQ(FramesFieldLeft(text, spin), QString::fromLatin1(c.left)) << c.text;
        EXPECT_EQ(FramesFieldKeyReleased(text, spin), c.keyUp) << c.text;
    }
}

}  // namespace
}  // namespace frameloom
