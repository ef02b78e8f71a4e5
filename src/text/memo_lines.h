#pragma once

// The lines of the text memo as it displays them: a long line that the memo
// wraps counts, and is drawn, as several lines. Also the memo's rules for
// its line limit, kept here so they can be checked without a window.

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

namespace frameloom {

// The room the memo gives its lines, from its outer width: less its frame
// and the document margin on each side, and less the vertical scroll bar
// while that is shown (the bar takes its width from the text, so the memo
// wraps narrower while it shows one).
struct MemoBox {
    int width = 0;              // outer width of the memo
    int frameWidth = 0;         // frame, on each side
    double documentMargin = 0;  // document margin, on each side
    int scrollBarWidth = 0;     // width of the vertical scroll bar
    bool scrollBarShown = false;
};

// The width lines are wrapped at; 0 when nothing is left.
double MemoLineWidth(const MemoBox& box);

// One line as the memo shows it.
struct MemoLine {
    qsizetype start = 0;  // index in the text of its first character
    QString text;         // without its line break or the spaces at a wrap point

    friend bool operator==(const MemoLine&, const MemoLine&) = default;
};

// Breaks text at its line breaks ("\n", "\r\n", "\r", the line and
// paragraph separators) and wraps every paragraph to width pixels in font,
// at word boundaries (a word wider than the width is broken anywhere), as
// the memo wraps. A width of 0 or less wraps nothing. A last empty line (the
// text ends with a line break, or there is no text at all) is not counted,
// as an edit control counts its lines. Spaces at a wrap point end the upper
// line and are not part of it.
QList<MemoLine> LayOutMemoLines(const QString& text, const QFont& font, double width);

// The texts of LayOutMemoLines.
QStringList WrapLines(const QString& text, const QFont& font, double width);

// How much of text to keep so that it shows at most maxLines lines at width:
// the whole text when it fits, else everything before the first line past
// maxLines, without the line break that ended the last kept line. Soft wraps
// stay soft: the kept part is the text's own beginning, unchanged, so it
// wraps into the same first lines again.
qsizetype MemoCutLength(const QString& text, const QFont& font, double width, int maxLines);

// Whether the memo keeps an edit after which it shows linesAfter lines where
// it showed linesBefore. Without a limit (0 or less) every edit is kept. An
// edit is taken back only when it passes the limit by adding lines, so a
// memo that holds more lines than its limit (its text was laid out for a
// wider memo) still takes every edit that does not lengthen it: deleting is
// always possible.
bool MemoKeepsEdit(int linesBefore, int linesAfter, int limit);

// Whether a line break that ends text (showing lines lines) is to be
// removed: at or above the limit it would only open a line the memo may not
// hold.
bool MemoDropsFinalBreak(const QString& text, int lines, int limit);

// The one stretch in which `after` differs from `before`: from `start`,
// `length` characters of after stand where `before` had `replaced`. An
// edit taken back replaces that stretch again, so the memo's own undo
// history stays whole.
struct MemoEditSpan {
    qsizetype start = 0;
    qsizetype length = 0;
    QString replaced;
};
MemoEditSpan EditSpan(const QString& before, const QString& after);

}  // namespace frameloom
