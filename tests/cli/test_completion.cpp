// Shell completion of frameloom-cli and Frameloom in bash and zsh, run as a
// user's shell runs it (bash with bash-completion loaded, an interactive zsh
// in a pseudo-terminal pressing Tab), against what the programs take: every
// command, every option its --help lists, the names `make --list` gives, and
// files by their kind.

#include "run_cli.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace frameloom::test {
namespace {

// Asks bash and zsh what they offer for unfinished command lines and compares the answers as sets,
// so order and repeats do not count. The expected options and value names are read from the
// program's own --help and --list output, so one that completion lacks fails a test; expected
// files are those the fixture puts in its folder. Bash answers one line per process, while Zsh
// takes a whole list. Tests therefore collect their zsh lines first and later look each answer up
// by exactly the same text.
const QString kScripts = QStringLiteral(FRAMELOOM_SOURCE_DIR "/tests/cli/completion");
const QString kCompletions = QStringLiteral(FRAMELOOM_SOURCE_DIR "/data/completion");

using Matches = QSet<QString>;

// Provides a folder of sample files as the working directory and runs both shells in it with a
// controlled environment.
class Completion : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        // The files stay empty, so only their names can decide what is offered. B.QPM checks that
        // case is ignored, and e.txt must not be offered in the file tests.
        for (const char* name : {"a.qpa", "B.QPM", "c.png", "d.mp4", "e.txt", "f.gif", "g.qpw"}) {
            QFile file(folder_.filePath(QLatin1String(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QDir(folder_.path()).mkdir("sub"));
    }

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The font list of --font comes from the frameloom-cli on the path.
        const QString cli = QFileInfo(QStringLiteral(FRAMELOOM_CLI)).absolutePath();
        // Put first so that this build is found before a frameloom-cli installed on the system.
        environment.insert("PATH", cli + ':' + environment.value("PATH"));
        // A home folder inside the temporary one keeps the user's own startup files and data out
        // of the result.
        environment.insert("HOME", folder_.filePath("sub"));
        // Without this variable the user's data folder falls back to .local/share under HOME,
        // where the language test puts its file.
        environment.remove("XDG_DATA_HOME");
        return environment;
    }

    // bash: what completing the last of words offers.
    Matches Bash(const QStringList& words) const
    {
        // Both Frameloom and frameloom take the second script. The words must not be empty, and an
        // empty last word stands for pressing Tab after a space.
        const QString file = kCompletions
                             + (words[0] == QLatin1String("frameloom-cli") ? QStringLiteral("/frameloom-cli.bash")
                                                                           : QStringLiteral("/Frameloom.bash"));
        QProcess shell;
        shell.setWorkingDirectory(folder_.path());
        shell.setProcessEnvironment(Environment());
        shell.start("bash", QStringList{kScripts + "/complete.bash", file} + words);
        // False when the shell could not be started as well as when it runs past 30 seconds.
        EXPECT_TRUE(shell.waitForFinished(30000));
        EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().constData();
        return Lines(shell.readAllStandardOutput());
    }

    // zsh: what pressing Tab at the end of each line offers.
    std::map<QString, Matches> Zsh(const QStringList& lines) const
    {
        QProcess shell;
        shell.setWorkingDirectory(folder_.path());
        shell.setProcessEnvironment(Environment());
        shell.start("zsh", QStringList{kScripts + "/complete.zsh", kCompletions} + lines);
        EXPECT_TRUE(shell.waitForFinished(60000));
        std::map<QString, Matches> offered;
        QString line;
        // The script's output repeats each command line after "= " and lists its matches below,
        // one to a line.
        for (const QString& text : QString::fromUtf8(shell.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
            if (text.startsWith("= ")) {
                line = text.mid(2);
                // Creates the entry even if no match follows, so a line that offers nothing is
                // told apart from one that was not answered.
                offered[line];
            } else {
                // A match printed before the first "= " line would land under the empty name and
                // upset the count below.
                offered[line] << Plain(text);
            }
        }
        // Repeated lines share one entry, so they are counted once here too. Tests read the map
        // with at(), which throws for a line that is absent.
        EXPECT_EQ(offered.size(), std::size_t(QSet<QString>(lines.begin(), lines.end()).size()))
            << "zsh did not answer every line";
        return offered;
    }

    static QString Plain(QString match)
    {
        match.replace("\\ ", " ");
        return match.endsWith('/') ? match.chopped(1) : match;
    }
    static Matches Lines(const QByteArray& output)
    {
        Matches matches;
        for (const QString& line : QString::fromUtf8(output).split('\n', Qt::SkipEmptyParts))
            matches << Plain(line);
        return matches;
    }

    QTemporaryDir folder_;
};

// The options a command's --help lists, short and long.
Matches HelpOptions(const QString& command)
{
    const CliResult help = RunCli({command, "--help"});
    Matches options;
    // An option counts only at the start or after a space or comma, so the hyphen inside a longer
    // word does not begin one.
    static const QRegularExpression option(QStringLiteral("(?:^|[ ,])(--?[a-z][a-z-]*)"));
    for (const QString& line : QString::fromUtf8(help.out).split('\n')) {
        if (!line.startsWith("  -"))
            continue;
        // Keeps what stands before the first space followed by a capital or digit. From "
        // --frames N ..." it leaves "  --frames", so options mentioned after the value are not
        // collected.
        const QString names = line.section(QRegularExpression(" [A-Z0-9]"), 0, 0);
        for (const QRegularExpressionMatch& m : option.globalMatch(names))
            options << m.captured(1);
    }
    return options;
}

// Written by hand and compared as a complete set, so a command added to the completion must be
// added here as well.
const QStringList kCommands = {"info", "export", "pack", "make", "thumbnail"};

TEST_F(Completion, EveryCommandAndEveryOptionItsHelpListsIsOffered)
{
    EXPECT_EQ(Bash({"frameloom-cli", ""}), Matches(kCommands.begin(), kCommands.end()));
    QStringList zshLines{"frameloom-cli "};
    // The file a.qpa fills the first operand, and the final "-" asks for options.
    for (const QString& command : kCommands)
        zshLines << QStringLiteral("frameloom-cli %1 a.qpa -").arg(command);
    const std::map<QString, Matches> zsh = Zsh(zshLines);
    EXPECT_EQ(zsh.at("frameloom-cli "), Matches(kCommands.begin(), kCommands.end()));
    for (const QString& command : kCommands) {
        const Matches options = HelpOptions(command);
        // Stops if the help could not be parsed; otherwise an empty set could equal an empty
        // completion and pass.
        ASSERT_TRUE(options.contains("--json")) << command.toStdString();
        EXPECT_EQ(Bash({"frameloom-cli", command, "-"}), options) << command.toStdString();
        EXPECT_EQ(zsh.at(QStringLiteral("frameloom-cli %1 a.qpa -").arg(command)), options) << command.toStdString();
    }
}

TEST_F(Completion, TheNamesAreThoseMakeTakes)
{
    const CliResult list = RunCli({"make", "--list", "--json"});
    ASSERT_EQ(list.status, 0) << list.err.constData();
    const QJsonObject names = QJsonDocument::fromJson(list.out).object();
    QStringList zshLines;
    // The trailing space moves completion on from the option's name to its value.
    for (const char* option : {"effect", "dither", "reduce", "color", "decoration", "pattern"})
        zshLines << QStringLiteral("frameloom-cli make c.png --%1 ").arg(option);
    const std::map<QString, Matches> zsh = Zsh(zshLines + QStringList{"frameloom-cli make --font DejaVu"});
    for (const QString option : {"effect", "dither", "reduce", "color", "decoration", "pattern"}) {
        Matches expected;
        for (const QJsonValue& name : names[option].toArray())
            expected << name.toString();
        // A key missing from the JSON gives an empty array, which would agree with a completion
        // that offers nothing.
        ASSERT_GE(expected.size(), 2) << option.toStdString();
        // A pattern can be given by number as well as by name, so 0 to 7 are expected beside the
        // listed names.
        if (option == QLatin1String("pattern"))
            for (int number = 0; number < 8; ++number)
                expected << QString::number(number);
        EXPECT_EQ(Bash({"frameloom-cli", "make", "c.png", "--" + option, ""}), expected) << option.toStdString();
        EXPECT_EQ(zsh.at(QStringLiteral("frameloom-cli make c.png --%1 ").arg(option)), expected)
            << option.toStdString();
    }
    // The font families come from the program, names with spaces whole.
    Matches dejaVu;
    // Filtered by the prefix being typed, since the shells offer only the families that begin with
    // it.
    for (const QJsonValue& family : names["font"].toArray())
        if (family.toString().startsWith("DejaVu"))
            dejaVu << family.toString();
    ASSERT_FALSE(dejaVu.isEmpty()) << "fonts-dejavu-core is installed by scripts/install-deps";
    EXPECT_EQ(Bash({"frameloom-cli", "make", "--font", "DejaVu"}), dejaVu);
    EXPECT_EQ(zsh.at("frameloom-cli make --font DejaVu"), dejaVu);
}

TEST_F(Completion, FilesAreOfferedByTheirKindInAnyCase)
{
    struct Case {
        QStringList words;  // the last one is being completed
        Matches files;      // folders are always offered
    };
    // What is offered depends on the operand's position: pack wants a panel file first and
    // pictures after it. In the --frames row the 9 belongs to the option and must not be taken for
    // a source. make -o leaves out g.qpw, a kind that make refuses to write.
    const Case cases[] = {
        {{"frameloom-cli", "info", ""}, {"a.qpa", "B.QPM", "g.qpw", "sub"}},
        {{"frameloom-cli", "pack", ""}, {"a.qpa", "B.QPM", "g.qpw", "sub"}},
        {{"frameloom-cli", "pack", "out.qpa", ""}, {"c.png", "sub"}},
        {{"frameloom-cli", "make", "-o", ""}, {"a.qpa", "B.QPM", "sub"}},
        {{"frameloom-cli", "make", "-o", "x.qpa", "--frames", "9", ""}, {"c.png", "d.mp4", "f.gif", "sub"}},
        {{"frameloom-cli", "export", "a.qpa", ""}, {"d.mp4", "f.gif", "sub"}},
        {{"frameloom-cli", "thumbnail", "a.qpa", ""}, {"c.png", "sub"}},
        {{"Frameloom", ""}, {"a.qpa", "B.QPM", "c.png", "d.mp4", "f.gif", "g.qpw", "sub"}},
        {{"frameloom", "--lang", "en", ""}, {"a.qpa", "B.QPM", "c.png", "d.mp4", "f.gif", "g.qpw", "sub"}},
    };
    // An empty last word leaves a trailing space after joining, as in "frameloom-cli info ", which
    // is what zsh needs to complete a new word. The same join gives the key for the lookup below.
    QStringList zshLines;
    for (const Case& c : cases)
        zshLines << c.words.join(' ');
    const std::map<QString, Matches> zsh = Zsh(zshLines);
    for (const Case& c : cases) {
        EXPECT_EQ(Bash(c.words), c.files) << c.words.join(' ').toStdString();
        EXPECT_EQ(zsh.at(c.words.join(' ')), c.files) << c.words.join(' ').toStdString();
    }
}

TEST_F(Completion, TheWindowsOptionsAndLanguages)
{
    // A message file the user added makes its language one to choose.
    ASSERT_TRUE(QDir().mkpath(folder_.filePath("sub/.local/share/frameloom")));
    // Lies under sub because HOME points there. Opening creates the file and nothing is written to
    // it, so "de" can come only from its name, here with the extension in capitals.
    QFile added(folder_.filePath("sub/.local/share/frameloom/Frameloom.de.MSG"));
    ASSERT_TRUE(added.open(QIODevice::WriteOnly));
    const Matches options{"-h", "--help", "--help-all", "-v", "--version", "--lang"};
    const std::map<QString, Matches> zsh = Zsh({"Frameloom -", "frameloom --lang "});
    EXPECT_EQ(Bash({"Frameloom", "-"}), options);
    EXPECT_EQ(zsh.at("Frameloom -"), options);
    // Other languages may be offered as well, so only these three are required; zsh must then
    // offer exactly the set that bash did.
    const Matches languages = Bash({"frameloom", "--lang", ""});
    EXPECT_TRUE(languages.contains("ja") && languages.contains("en") && languages.contains("de"))
        << QStringList(languages.begin(), languages.end()).join(' ').toStdString();
    EXPECT_EQ(zsh.at("frameloom --lang "), languages);
}

}  // namespace
}  // namespace frameloom::test
