#include "encoding/shell_quoting.h"

namespace frameloom {

namespace {

// A byte that is not UTF-8, held as U+DC00 + byte.
bool IsEscapedByte(char32_t c)
{
    return c >= 0xDC80 && c <= 0xDCFF;
}

// Characters a shell takes literally anywhere in a word.
bool NeedsNoQuoting(char32_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
               || QStringView(u"%+,-./:=@_^").contains(QChar(char16_t(c)));
    return QChar::isPrint(c);
}

// One character (or escaped byte) of a $'...' segment.
QString DollarEscape(char32_t c)
{
    switch (c) {
    case '\a':
        return QStringLiteral("\\a");
    case '\b':
        return QStringLiteral("\\b");
    case '\t':
        return QStringLiteral("\\t");
    case '\n':
        return QStringLiteral("\\n");
    case '\v':
        return QStringLiteral("\\v");
    case '\f':
        return QStringLiteral("\\f");
    case '\r':
        return QStringLiteral("\\r");
    default:
        break;
    }
    QByteArray bytes;
    if (IsEscapedByte(c))
        bytes.append(char(c - 0xDC00));
    else
        bytes = QString::fromUcs4(&c, 1).toUtf8();
    QString text;
    for (const char byte : bytes)
        text += QStringLiteral("\\%1").arg(uint(uchar(byte)), 3, 8, QLatin1Char('0'));
    return text;
}

// The code point at text[i], a surrogate pair taken whole (i is left on its
// second half); a lone surrogate, such as an escaped byte, as it is.
char32_t CodePointAt(const QString& text, qsizetype& i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[++i]);
    return c.unicode();
}

}  // namespace

QString QuotedName(const QString& name)
{
    bool plain = !name.isEmpty();
    for (qsizetype i = 0; plain && i < name.size(); ++i) {
        const char32_t c = CodePointAt(name, i);
        plain = !QChar::isSurrogate(c) && NeedsNoQuoting(c);
    }
    if (plain)
        return name;

    // Printable characters go into '...' segments, the others into $'...'
    // segments between them; a quote is \'.
    QString quoted;
    enum class Segment { None, Single, Dollar } open = Segment::None;
    const auto enter = [&](Segment wanted) {
        if (open == wanted)
            return;
        if (open != Segment::None)
            quoted += u'\'';
        if (wanted == Segment::Single)
            quoted += u'\'';
        else if (wanted == Segment::Dollar)
            quoted += QStringLiteral("$'");
        open = wanted;
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char32_t c = CodePointAt(name, i);
        if (c == '\'') {
            enter(Segment::None);
            quoted += QStringLiteral("\\'");
        } else if (QChar::isSurrogate(c) || !QChar::isPrint(c)) {  // escaped bytes are lone surrogates
            enter(Segment::Dollar);
            quoted += DollarEscape(c);
        } else {
            enter(Segment::Single);
            quoted += QChar::fromUcs4(c);
        }
    }
    enter(Segment::None);
    return quoted.isEmpty() ? QStringLiteral("''") : quoted;
}

QString QuotedArgument(const QString& text)
{
    const QString quoted = QuotedName(text);
    return quoted == text ? u'\'' + text + u'\'' : quoted;
}

}  // namespace frameloom
