#include "text/memo_lines.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace frameloom {

QStringList DisplayedLines(const QTextDocument& document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Asking for the block's extent makes the layout wrap it now.
        if (QAbstractTextDocumentLayout* docLayout = document.documentLayout())
            docLayout->blockBoundingRect(block);
        const QString text = block.text();
        const QTextLayout* layout = block.layout();
        const int count = layout ? layout->lineCount() : 0;
        if (count <= 0) {
            lines << text;  // not laid out yet: the whole paragraph
            continue;
        }
        for (int i = 0; i < count; ++i) {
            const QTextLine line = layout->lineAt(i);
            QString part = text.mid(line.textStart(), line.textLength());
            // The space at a wrap point ends the upper line; it is not drawn.
            if (i + 1 < count)
                while (!part.isEmpty() && part.back().isSpace())
                    part.chop(1);
            lines << part;
        }
    }
    if (!lines.isEmpty() && document.lastBlock().text().isEmpty())
        lines.removeLast();
    return lines;
}

}  // namespace frameloom
