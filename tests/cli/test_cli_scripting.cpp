// frameloom-cli as scripts use it: results as JSON, nothing with -q, "-" as
// standard output, progress only on a terminal, one exit status for usage
// errors, and problems in the GNU form with the system's reason.

#include "run_cli.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace frameloom::test {
namespace {

// Runs the program as a script would and compares its streams, exit status and written files. Each
// test starts from a new temporary folder holding a.png, its mirror image b.png and two.qpa, which
// the program itself packs from both, so a failing pack command stops the tests here before their
// bodies run. Tests name files through Path, read them back through Bytes and parse results
// through Json. Since no test sees another's folder, they can run in any order.
class CliScripting : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running. The steps depend on each
        // other: the pictures need the folder, and pack needs both pictures.
        ASSERT_TRUE(dir_.isValid());
        // 300 x 90 is deliberately not the 256 x 64 that info reports later, so packing has to
        // convert the picture. The remainders keep the colours within 0..255: x = 299 gives red
        // 43, and green reaches 178 at most.
        QImage picture(300, 90, QImage::Format_RGB888);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x % 256, y * 2, (x * y) % 256));
        ASSERT_TRUE(picture.save(Path("a.png")));
        // Flipped left to right only, so the two pictures of two.qpa differ.
        ASSERT_TRUE(picture.mirrored(true, false).save(Path("b.png")));
        ASSERT_EQ(RunCli({"pack", Path("two.qpa"), Path("a.png"), Path("b.png")}).status, 0);
    }
    // Joins the name to the folder without looking at the disk, so it also serves for files that
    // do not exist yet or must not exist.
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // ReadBytes takes name bytes, hence encodeName. A file that cannot be read comes back empty,
    // so callers comparing with it also check that the expected output is not empty.
    QByteArray Bytes(const QString& name) const { return ReadBytes(QFile::encodeName(Path(name))); }

    // Removes the folder and its contents when the fixture object is destroyed at the end of the
    // test.
    QTemporaryDir dir_;
};

// Parses standard output as one JSON object; text after the document is a parse error too. A
// failure is recorded without ending the test, and the empty object returned then makes later
// lookups yield empty strings and zeros.
QJsonObject Json(const CliResult& run)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out.constData();
    return document.object();
}

TEST_F(CliScripting, InfoAsJsonHoldsWhatTheTextSays)
{
    const CliResult text = RunCli({"info", Path("two.qpa")});
    const CliResult json = RunCli({"info", Path("two.qpa"), "--json"});
    ASSERT_EQ(json.status, 0) << json.err.constData();
    const QJsonObject info = Json(json);
    EXPECT_EQ(info["file"].toString(), Path("two.qpa"));
    EXPECT_EQ(info["kind"].toString(), "pa");
    EXPECT_EQ(info["kind_description"].toString(), "large animation");
    EXPECT_EQ(info["count"].toInt(), 2);
    // toInteger reads a 64-bit number, as a file size is; toInt would be limited to 32 bits.
    EXPECT_EQ(info["bytes"].toInteger(), QFileInfo(Path("two.qpa")).size());
    const QJsonArray runs = info["runs"].toArray();
    ASSERT_EQ(runs.size(), 1);
    const QJsonObject run = runs[0].toObject();
    EXPECT_EQ(run["size"].toString(), "large");
    EXPECT_EQ(run["records"].toString(), "compressed");
    EXPECT_EQ(run["pictures_read"].toInt(), 2);
    EXPECT_EQ(run["pictures_expected"].toInt(), 2);
    EXPECT_TRUE(run["complete"].toBool());
    const QJsonArray pictures = run["pictures"].toArray();
    ASSERT_EQ(pictures.size(), 2);
    // The array counts from 0 and the text from 1, so entry 0 is looked up as "picture 1: 256 x
    // 64". The record size is taken from the JSON, not written here, so the test holds for
    // whatever size the encoder produces.
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const QJsonObject picture = pictures[i].toObject();
        EXPECT_EQ(picture["width"].toInt(), 256);
        EXPECT_EQ(picture["height"].toInt(), 64);
        // The same record sizes and index count as the text lines.
        EXPECT_TRUE(text.out.contains(QStringLiteral("picture %1: 256 x 64, record %2 bytes")
                                          .arg(i + 1)
                                          .arg(picture["record_bytes"].toInteger())
                                          .toUtf8()))
            << text.out.constData();
    }
    EXPECT_TRUE(
        text.out.contains(QStringLiteral("%1 palette indices used").arg(run["palette_indices_used"].toInt()).toUtf8()));
}

TEST_F(CliScripting, EveryCommandThatWritesSaysWhatItWroteAsJson)
{
    struct Case {
        QStringList arguments;
        QString file;
        const char* key;  // a field of the command's own
        int value;
    };
    // The values follow from the arguments: a.png given twice still counts, so pack reports 3
    // pictures; scale 2 makes the width 2 * 256 = 512; a thumbnail 128 wide has height 128 * 64 /
    // 256 = 32.
    const Case cases[] = {
        {{"pack", Path("p.qpb"), Path("a.png"), Path("b.png"), Path("a.png")}, Path("p.qpb"), "pictures", 3},
        {{"make", "-o", Path("m.qpa"), Path("a.png"), "--frames", "4", "--seed", "1"}, Path("m.qpa"), "frames", 4},
        {{"export", Path("two.qpa"), Path("e.gif"), "--scale", "2"}, Path("e.gif"), "width", 512},
        {{"thumbnail", Path("two.qpa"), Path("t.png"), "128"}, Path("t.png"), "height", 32},
    };
    for (const Case& c : cases) {
        const CliResult run = RunCli(c.arguments + QStringList{"--json"});
        ASSERT_EQ(run.status, 0) << run.err.constData();
        const QJsonObject result = Json(run);
        EXPECT_EQ(result["file"].toString(), c.file);
        EXPECT_EQ(result[c.key].toInt(), c.value) << c.key << ": " << run.out.constData();
        // A command may leave this field out, but when it is there it must equal the size on disk.
        if (result.contains("bytes")) {
            EXPECT_EQ(result["bytes"].toInteger(), QFileInfo(c.file).size()) << run.out.constData();
        }
    }
    // Export to a name without a picture extension fills a folder, so the result has "folder" and
    // "files" where the cases above have "file". Arrays compare in order, so the files must be
    // listed by picture number.
    const QJsonObject exported = Json(RunCli({"export", Path("two.qpa"), Path("pngs"), "--json"}));
    EXPECT_EQ(exported["folder"].toString(), Path("pngs"));
    EXPECT_EQ(exported["files"].toArray(), (QJsonArray{"large-01.png", "large-02.png"}));
}

TEST_F(CliScripting, JsonKeepsEveryByteOfANameAsASurrogateEscape)
{
    // A name that is not UTF-8, with a newline: the JSON string holds it
    // escaped, and the document stays valid UTF-8.
    const QByteArray name = QFile::encodeName(Path("n")) + "\xe9\n.qpl";
    const CliResult run = RunCliBytes({"pack", name, QFile::encodeName(Path("a.png")), "--json"});
    ASSERT_EQ(run.status, 0) << run.err.constData();
    EXPECT_TRUE(run.out.contains("n\\udce9\\n.qpl\"")) << run.out.constData();
    // Decoding replaces invalid bytes with U+FFFD, which encodes differently, so the round trip
    // gives the same bytes only if the output was valid UTF-8.
    EXPECT_TRUE(QString::fromUtf8(run.out).toUtf8() == run.out);
    EXPECT_TRUE(ExistsBytes(name));
}

TEST_F(CliScripting, QuietPrintsNothingOnSuccessButStillSaysWhatFailed)
{
    const QStringList commands[] = {
        {"pack", Path("q.qpl"), Path("a.png")},
        {"info", Path("two.qpa")},
        {"make", "-o", Path("q.qpa"), Path("a.png"), "--frames", "2"},
        {"export", Path("two.qpa"), Path("q.webp")},
        {"export", Path("two.qpa"), Path("qpngs")},
    };
    for (const QStringList& command : commands) {
        // The second spelling runs when the first has already written the output, so replacing an
        // existing file or filling an existing folder has to be silent too.
        for (const char* quiet : {"-q", "--quiet"}) {
            // Progress is drawn only on a terminal, so with a pipe the empty err would prove
            // nothing about -q.
            const CliResult run = RunCli(command + QStringList{quiet}, ErrorStream::Terminal);
            EXPECT_EQ(run.status, 0) << command.join(' ').toStdString();
            EXPECT_TRUE(run.out.isEmpty()) << run.out.constData();
            EXPECT_TRUE(run.err.isEmpty()) << run.err.constData();
        }
    }
    const CliResult failed = RunCli({"info", Path("none.qpa"), "-q"});
    // info gives 7 for a file it cannot open, distinct from 2 for usage errors and from the 1 of
    // the other commands' failures.
    EXPECT_EQ(failed.status, 7);
    EXPECT_TRUE(failed.err.startsWith("frameloom-cli: ")) << failed.err.constData();
}

TEST_F(CliScripting, DashWritesTheFileToStandardOutput)
{
    struct Case {
        QStringList toFile;
        QStringList toOutput;
        QString file;
    };
    // A name of "-" has no extension to choose the format by, so pack, make and export are given
    // --format; the thumbnail row needs none.
    const Case cases[] = {
        {{"pack", Path("s.qpa"), Path("a.png"), Path("b.png")},
         {"pack", "-", Path("a.png"), Path("b.png"), "--format", "qpa"},
         "s.qpa"},
        {{"make", "-o", Path("s.qpm"), Path("a.png")}, {"make", "-o", "-", Path("a.png"), "--format", "qpm"}, "s.qpm"},
        {{"export", Path("two.qpa"), Path("s.apng")}, {"export", Path("two.qpa"), "-", "--format", "apng"}, "s.apng"},
        {{"thumbnail", Path("two.qpa"), Path("s.png"), "64"}, {"thumbnail", Path("two.qpa"), "-", "64"}, "s.png"},
    };
    // The same work is done twice, once into a file and once to standard output. Comparing the
    // bytes relies on each command giving identical output for identical input.
    for (const Case& c : cases) {
        ASSERT_EQ(RunCli(c.toFile).status, 0) << c.toFile.join(' ').toStdString();
        const CliResult run = RunCli(c.toOutput);
        ASSERT_EQ(run.status, 0) << run.err.constData();
        EXPECT_FALSE(run.out.isEmpty());
        EXPECT_EQ(run.out, Bytes(c.file)) << c.file.toStdString();
    }
    // What the command says goes to standard error then, and a failure
    // writes nothing to standard output.
    const CliResult said = RunCli({"pack", "-", Path("a.png"), "--format", "qpl", "--json"});
    // Json reads standard output, which holds the packed file here, so the result is parsed from
    // err directly.
    EXPECT_TRUE(QJsonDocument::fromJson(said.err).object()["kind"] == "pl") << said.err.constData();
    // a.png can be read and only the second source is missing, so output must not begin before all
    // sources have been read.
    const CliResult failed = RunCli({"pack", "-", Path("a.png"), Path("none.png"), "--format", "qpa"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_TRUE(failed.out.isEmpty());
}

TEST_F(CliScripting, ProgressIsDrawnOnATerminalOnly)
{
    const QStringList make = {"make",     "-o", Path("pr.qpa"), Path("a.png"), Path("b.png"),
                              "--frames", "30", "--effect",     "mosaic"};
    // The effect and the 30 frames give make two stages to report: the 2 sources, starting at 0/2,
    // and then the generated frames out of 30.
    const CliResult terminal = RunCli(make, ErrorStream::Terminal);
    ASSERT_EQ(terminal.status, 0) << terminal.err.constData();
    // Each drawing starts at the line's beginning; the last one is wiped.
    EXPECT_TRUE(terminal.err.startsWith("\rframeloom-cli: making " + Path("pr.qpa").toUtf8() + ": "))
        << terminal.err.constData();
    EXPECT_TRUE(terminal.err.contains(" 0/2")) << terminal.err.constData();
    EXPECT_TRUE(terminal.err.contains("generating frames ")) << terminal.err.constData();
    EXPECT_TRUE(terminal.err.contains("/30")) << terminal.err.constData();
    EXPECT_TRUE(terminal.err.endsWith("\r")) << terminal.err.constData();
    // Without a line break the drawings overwrite each other on one line. It also means no other
    // message was printed among them.
    EXPECT_FALSE(terminal.err.contains('\n'));

    // The same command again, now replacing pr.qpa. Only the progress may differ, so standard
    // output must match the first run.
    const CliResult pipe = RunCli(make);
    ASSERT_EQ(pipe.status, 0);
    EXPECT_TRUE(pipe.err.isEmpty()) << pipe.err.constData();
    EXPECT_EQ(pipe.out, terminal.out);
}

TEST_F(CliScripting, ProblemsNameTheFileOnceWithTheSystemsReason)
{
    // Creates an empty regular file; the temporary QFile closes it at once. Using it as a folder
    // then fails with "Not a directory", whatever the user's permissions.
    ASSERT_TRUE(QFile(Path("blocker")).open(QIODevice::WriteOnly));
    struct Case {
        QStringList arguments;
        int status;
        QString err;
    };
    // The /proc row relies on Linux: the folder exists, yet creating a file in it fails with "No
    // such file or directory". The program must pass that reason on, and keep its own wording for
    // a folder that really is absent, as in the last row.
    const Case cases[] = {
        {{"info", Path("none.qpa")}, 7, Path("none.qpa") + ": cannot open: No such file or directory"},
        {{"pack", Path("x.qpa"), Path("none.png")},
         1,
         Path("none.png") + ": cannot read the picture: No such file or directory"},
        {{"make", "-o", Path("x.qpa"), Path("none.png")}, 1, Path("none.png") + ": No such file or directory"},
        {{"export", Path("two.qpa"), Path("blocker/pngs")},
         1,
         Path("blocker/pngs") + ": cannot create the folder: Not a directory"},
        // A folder that exists but takes no new file is not said to be missing.
        {{"pack", "/proc/x.qpl", Path("a.png")}, 1, "/proc/x.qpl: cannot write: No such file or directory"},
        {{"pack", Path("gone/x.qpl"), Path("a.png")},
         1,
         Path("gone/x.qpl") + ": cannot write: the folder " + Path("gone") + " does not exist"},
    };
    for (const Case& c : cases) {
        const CliResult run = RunCli(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.join(' ').toStdString();
        // Comparing the whole of standard error catches a file named twice, a second message or a
        // missing final line break.
        EXPECT_EQ(QString::fromUtf8(run.err), "frameloom-cli: " + c.err + "\n");
        EXPECT_TRUE(run.out.isEmpty());
    }
}

TEST_F(CliScripting, ANameWithANewlineStaysOnItsOneLine)
{
    // Printed raw, the part after the line break would look like a separate message from the
    // program.
    const QByteArray name = QFile::encodeName(Path("two")) + "\nframeloom-cli: forged.qpa";
    const CliResult run = RunCliBytes({"info", name});
    EXPECT_EQ(run.status, 7);
    // The shown name is one shell word in three pieces: '...two', then $'\n' for the line break,
    // then the rest in quotes again. The only real line break is the one ending the message.
    EXPECT_EQ(run.err, "frameloom-cli: '" + QFile::encodeName(Path("two"))
                           + "'$'\\n''frameloom-cli: forged.qpa': cannot open: No such file or directory\n");
}

}  // namespace
}  // namespace frameloom::test
