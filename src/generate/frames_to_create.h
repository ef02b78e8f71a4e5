#pragma once

// The rules of the frames-to-create field MkFrm and its spinner udGetFrm
// (range minimum .. maximum, maximum = FrameLimit). Texts that are not plain
// decimal digits never change the spinner.

#include <QString>

#include <optional>

namespace frameloom {

struct SpinnerRange {
    int minimum = 1;
    int maximum = 1;
    int position = 1;
};

// On change: the new spinner position when the text is a number inside the
// range; nullopt leaves everything as it is.
std::optional<int> FramesFieldChanged(const QString& text, const SpinnerRange& spinner);

// On leaving: the text the field keeps (the spinner position unless the
// text is a number inside the range).
QString FramesFieldLeft(const QString& text, const SpinnerRange& spinner);

// On key release: the rewritten text (a non-number counts as 1, values at or
// above the maximum become the maximum, 0 becomes 1); nullopt for an empty
// text, which stays empty while typing.
std::optional<QString> FramesFieldKeyReleased(const QString& text, const SpinnerRange& spinner);

// Every character is a decimal digit (true for an empty text; callers test
// for it first).
bool IsDecimalDigits(const QString& text);

}  // namespace frameloom
