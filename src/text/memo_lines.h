#pragma once

// The lines of the text memo as it displays them: a long line that the memo
// wraps counts, and is drawn, as several lines.

#include <QFont>
#include <QString>
#include <QStringList>

namespace frameloom {

// Breaks text at its line breaks ("\n", "\r\n", the paragraph separator)
// and wraps every paragraph to width pixels in font, at word boundaries (a
// word wider than the width is broken anywhere), as an edit control wraps.
// A width of 0 or less wraps nothing. A last empty line (the text ends with
// a line break, or there is no text at all) is not counted, as an edit
// control counts its lines. Spaces at a wrap point end the upper line and are
// not part of it.
QStringList WrapLines(const QString& text, const QFont& font, double width);

}  // namespace frameloom
