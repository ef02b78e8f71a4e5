#include "encoding/shell_quoting.h"

namespace frameloom {

namespace {

bool IsEscapedByte(char16_t c)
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
    if (c >= 0xDC80 && c <= 0xDCFF)
        bytes.append(char(c - 0xDC00));
    else
        bytes = QString::fromUcs4(&c, 1).toUtf8();
    QString text;
    for (const char byte : bytes)
        text += QStringLiteral("\\%1").arg(uint(uchar(byte)), 3, 8, QLatin1Char('0'));
    return text;
}

}  // namespace

QString QuotedName(const QString& name)
{
    bool plain = !name.isEmpty();
    for (qsizetype i = 0; plain && i < name.size(); ++i) {
        const QChar c = name[i];
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            plain = NeedsNoQuoting(QChar::surrogateToUcs4(c, name[i + 1]));
            ++i;
        } else {
            plain = !c.isSurrogate() && NeedsNoQuoting(c.unicode());
        }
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
        char32_t c = name[i].unicode();
        if (name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name[i], name[i + 1]);
            ++i;
        }
        if (c == '\'') {
            enter(Segment::None);
            quoted += QStringLiteral("\\'");
        } else if (IsEscapedByte(char16_t(c)) || QChar::isSurrogate(c) || !QChar::isPrint(c)) {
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
