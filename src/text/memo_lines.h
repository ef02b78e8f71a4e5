#pragma once

// The lines of the text memo as it displays them: a long line that the memo
// wraps counts, and is drawn, as several lines.

#include <QStringList>

class QTextDocument;

namespace frameloom {

// Every displayed line of document, in order, as laid out by the document's
// layout (the memo's width and font). A last empty line (the text ends with
// a line break, or there is no text at all) is not counted, as an edit
// control counts its lines.
QStringList DisplayedLines(const QTextDocument& document);

}  // namespace frameloom
