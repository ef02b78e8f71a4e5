// File names in messages: plain when nothing in them needs quoting, else in
// the shell's quoting, which a shell turns back into the very bytes.

#include "encoding/shell_quoting.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

// The name's bytes as the command line holds them: UTF-8, with a byte that
// is not UTF-8 as U+DC00 + byte.
QString FromBytes(const QByteArray& bytes)
{
    QString text;
    for (qsizetype i = 0; i < bytes.size();) {
        const auto byte = uchar(bytes[i]);
        int length = byte < 0x80 ? 1 : (byte & 0xE0) == 0xC0 ? 2 : (byte & 0xF0) == 0xE0 ? 3 : 4;
        const QByteArray sequence = bytes.mid(i, length);
        const QString decoded = QString::fromUtf8(sequence);
        if (byte >= 0x80
            && (sequence.size() != length || decoded.contains(QChar::ReplacementCharacter)
                || decoded.toUtf8() != sequence)) {
            text += QChar(char16_t(0xDC00 + byte));
            i += 1;
        } else {
            text += decoded;
            i += length;
        }
    }
    return text;
}

TEST(ShellQuoting, NamesAreShownPlainOrQuotedAsGnuToolsShowThem)
{
    struct Case {
        QByteArray name;
        QString shown;
    };
    const Case cases[] = {
        {"walk.qpa", "walk.qpa"},
        {"out/2024-05_01,v2+x@host:a=b%^.qpa", "out/2024-05_01,v2+x@host:a=b%^.qpa"},
        {"-rf.qpa", "-rf.qpa"},
        {"夕焼け.qpa", "夕焼け.qpa"},
        // Characters beyond the basic plane, held as surrogate pairs.
        {"\xf0\x9f\x98\x80.qpa", "\xf0\x9f\x98\x80.qpa"},
        {"a \xf0\x9f\x98\x80", "'a \xf0\x9f\x98\x80'"},
        // One whose code point cut to 16 bits would read as an escaped byte.
        {"a \xf0\xad\xb2\x80", "'a \xf0\xad\xb2\x80'"},
        {"", "''"},
        {"a b.qpa", "'a b.qpa'"},
        {"a\nb.qpa", "'a'$'\\n''b.qpa'"},
        {"\n", "$'\\n'"},
        {"tab\t", "'tab'$'\\t'"},
        {"out\xe9.qpl", "'out'$'\\351''.qpl'"},
        {"it's", "'it'\\''s'"},
        {"\x1b[31mred", "$'\\033''[31mred'"},
        {"del\x7f", "'del'$'\\177'"},
        {"$HOME*?;&|<>\"`!#~", "'$HOME*?;&|<>\"`!#~'"},
        // A character that is not printable, here a right-to-left override.
        {"a\u202eb", "'a'$'\\342\\200\\256''b'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuotedName(FromBytes(c.name)), c.shown) << c.name.toStdString();
}

TEST(ShellQuoting, ArgumentsAreAlwaysQuoted)
{
    EXPECT_EQ(QuotedArgument("ten"), "'ten'");
    EXPECT_EQ(QuotedArgument("a b"), "'a b'");
    EXPECT_EQ(QuotedArgument("a\nb"), "'a'$'\\n''b'");
    EXPECT_EQ(QuotedArgument(""), "''");
}

TEST(ShellQuoting, TheShellReadsEveryQuotedNameBackAsItsBytes)
{
    const QByteArray names[] = {
        "a b",  "a\nb",         "\n\n",         "out\xe9.qpl", "it's",  "''",         "\x1b]0;title\x07",   "\xff\xfe",
        "x\\y", "夕焼け 1.qpa", "\x01\x02\x7f", "a\u202eb",    "~user", "$(touch x)", "a \xf0\xad\xb2\x80",
    };
    for (const QByteArray& name : names) {
        QProcess shell;
        shell.start(QStringLiteral("bash"),
                    {QStringLiteral("-c"), QStringLiteral("printf %s ") + QuotedName(FromBytes(name))});
        ASSERT_TRUE(shell.waitForFinished(10000));
        EXPECT_EQ(shell.readAllStandardOutput(), name) << QuotedName(FromBytes(name)).toStdString();
    }
}

}  // namespace
}  // namespace frameloom
