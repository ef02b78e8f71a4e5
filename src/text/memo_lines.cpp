#include "text/memo_lines.h"

#include <QRegularExpression>
#include <QTextLayout>
#include <QTextOption>

namespace frameloom {

QStringList WrapLines(const QString& text, const QFont& font, double width)
{
    static const QRegularExpression kBreaks(QStringLiteral("\r\n|\n|\r|\u2029"));
    QStringList paragraphs = text.split(kBreaks);
    if (!paragraphs.isEmpty() && paragraphs.back().isEmpty())
        paragraphs.removeLast();

    QStringList lines;
    for (const QString& paragraph : paragraphs) {
        if (width <= 0 || paragraph.isEmpty()) {
            lines << paragraph;
            continue;
        }
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(width);
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            QString part = paragraph.mid(line.textStart(), line.textLength());
            if (i + 1 < layout.lineCount())
                while (!part.isEmpty() && part.back().isSpace())
                    part.chop(1);
            lines << part;
        }
    }
    return lines;
}

}  // namespace frameloom
