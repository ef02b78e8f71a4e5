/*
 * Splits text into paragraphs at its line breaks, wraps each one with QTextLayout and records
 * every resulting line with its index in the source text. The wrapped texts and the cut position
 * both come from that one layout, so they agree as long as font and width are the same. The
 * line-limit rules take counts the caller has already worked out, and EditSpan compares two texts
 * without any layout.
 */
#include "text/memo_lines.h"

#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace frameloom {

namespace {

// Length of the line break starting at index i of text, 0 when there is none.
qsizetype BreakLength(const QString& text, qsizetype i)
{
    const QChar c = text[i];
    if (c == u'\r')
        return i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
    if (c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
        return 1;
    return 0;
}

// Length of the line break that ends text.left(end), 0 when there is none.
qsizetype BreakBefore(const QString& text, qsizetype end)
{
    if (end <= 0)
        return 0;
    // The pair is tested first, because the \n alone would count as 1 and leave its \r behind.
    if (end >= 2 && text[end - 2] == u'\r' && text[end - 1] == u'\n')
        return 2;
    // BreakLength may answer 2 when end falls between \r and \n; only the one character before end
    // counts here.
    return BreakLength(text, end - 1) > 0 ? 1 : 0;
}

void WrapParagraph(const QString& text, qsizetype start, qsizetype length, const QFont& font, double width,
                   QList<MemoLine>& lines)
{
    const QString paragraph = text.mid(start, length);
    // An empty paragraph still gives one line, so blank lines within the text are counted.
    if (width <= 0 || paragraph.isEmpty()) {
        lines.append({start, paragraph});
        return;
    }
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    // The width decides how many characters a line takes, so it is set before the next createLine;
    // an invalid line means the paragraph is used up.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(width);
    layout.endLayout();
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        QString part = paragraph.mid(line.textStart(), line.textLength());
        // Only wrapped lines are trimmed; a paragraph's last line keeps its trailing spaces. start
        // is not affected, so start plus the text's length may fall short of the next line's
        // start.
        if (i + 1 < layout.lineCount())
            while (!part.isEmpty() && part.back().isSpace())
                part.chop(1);
        lines.append({start + line.textStart(), part});
    }
}

}  // namespace

double MemoLineWidth(const MemoBox& box)
{
    double width = box.width - 2.0 * box.frameWidth - 2.0 * box.documentMargin;
    if (box.scrollBarShown)
        width -= box.scrollBarWidth;
    return std::max(width, 0.0);
}

QList<MemoLine> LayOutMemoLines(const QString& text, const QFont& font, double width)
{
    QList<MemoLine> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype lineBreak = BreakLength(text, i);
        if (lineBreak == 0) {
            ++i;
            continue;
        }
        // For "a\r\n\nb" this adds "a" at 0 and an empty line at 3; the call after the loop adds
        // "b" at 4.
        WrapParagraph(text, start, i - start, font, width, lines);
        i += lineBreak;
        start = i;
    }
    // A break at the very end opens an empty line that is not counted.
    if (start < text.size())
        WrapParagraph(text, start, text.size() - start, font, width, lines);
    return lines;
}

QStringList WrapLines(const QString& text, const QFont& font, double width)
{
    QStringList texts;
    for (const MemoLine& line : LayOutMemoLines(text, font, width))
        texts << line.text;
    return texts;
}

qsizetype MemoCutLength(const QString& text, const QFont& font, double width, int maxLines)
{
    const QList<MemoLine> lines = LayOutMemoLines(text, font, width);
    if (maxLines < 0 || lines.size() <= maxLines)
        return text.size();
    // Index maxLines is the first line to drop. "a\nb\nc" with maxLines 2 gives end 4, less one
    // for the break, so 3 characters stay. At a soft wrap BreakBefore gives 0 and nothing more is
    // removed.
    const qsizetype end = lines[maxLines].start;
    return end - BreakBefore(text, end);
}

bool MemoKeepsEdit(int linesBefore, int linesAfter, int limit)
{
    return limit <= 0 || linesAfter <= limit || linesAfter <= linesBefore;
}

bool MemoDropsFinalBreak(const QString& text, int lines, int limit)
{
    return limit > 0 && lines >= limit && BreakBefore(text, text.size()) > 0;
}

MemoEditSpan EditSpan(const QString& before, const QString& after)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && before[head] == after[head])
        ++head;
    qsizetype tail = 0;
    // Stopping at shorter - head keeps the two matches from overlapping. From "aa" to "aaa" head
    // is 2 and tail 0, giving start 2 and length 1; unbounded, the tail would count the same
    // characters again and the length would go negative.
    while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    return {head, after.size() - head - tail, before.mid(head, before.size() - head - tail)};
}

}  // namespace frameloom
