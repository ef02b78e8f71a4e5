/*
 * Turns a frame-count field's text into a result the caller applies: a change yields a number or
 * nothing, leaving falls back to the spinner position, and a key release yields corrected text.
 */
#include "generate/frames_to_create.h"

namespace frameloom {

namespace {

// The value of an all-digit text, saturated far above any frame limit so
// that a long run of digits never overflows.
std::optional<long long> digitValue(const QString& text)
{
    // IsDecimalDigits is true for an empty text, so emptiness needs its own test.
    if (text.isEmpty() || !IsDecimalDigits(text))
        return std::nullopt;
    long long v = 0;
    for (QChar c : text) {
        v = v * 10 + (c.unicode() - '0');
        if (v > 1'000'000'000LL)
            return 1'000'000'000LL;
    }
    return v;
}

}  // namespace

bool IsDecimalDigits(const QString& text)
{
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

std::optional<int> FramesFieldChanged(const QString& text, const SpinnerRange& spinner)
{
    const std::optional<long long> v = digitValue(text);
    if (!v || *v < spinner.minimum || *v > spinner.maximum)
        return std::nullopt;
    return static_cast<int>(*v);
}

QString FramesFieldLeft(const QString& text, const SpinnerRange& spinner)
{
    if (FramesFieldChanged(text, spinner))
        return text;
    return QString::number(spinner.position);
}

std::optional<QString> FramesFieldKeyReleased(const QString& text, const SpinnerRange& spinner)
{
    if (text.isEmpty())
        return std::nullopt;
    // Text with a non-digit becomes 1. With a maximum of 50, "007" gives "7" and "99" gives "50";
    // the minimum is not applied.
    long long v = digitValue(text).value_or(1);
    if (v >= spinner.maximum)
        v = spinner.maximum;
    // Coming after the cap, this also turns a maximum of 0 into 1.
    if (v == 0)
        v = 1;
    return QString::number(v);
}

}  // namespace frameloom
