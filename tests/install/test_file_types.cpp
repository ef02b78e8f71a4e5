// The shared-mime-info definition of the panel files, as the desktop reads
// it: update-mime-database compiles it with the system's own database (at
// build time), and Qt, which reads the same database, names the type of real
// files of every kind that frameloom-cli writes, by name in any case and by
// content alone.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeDatabase>
#include <QProcess>
#include <QTemporaryDir>

#include "support/files.h"
#include <gtest/gtest.h>

namespace {

QTemporaryDir* g_data = nullptr;  // the panel files of the tests

QString DataPath(const QString& relative)
{
    return g_data->path() + u'/' + relative;
}

// Runs frameloom-cli; true on exit 0.
bool Cli(const QStringList& arguments)
{
    QProcess cli;
    cli.start(QStringLiteral(FRAMELOOM_CLI), arguments);
    return cli.waitForFinished(60000) && cli.exitStatus() == QProcess::NormalExit && cli.exitCode() == 0;
}

struct Kind {
    const char* extension;
    const char* type;
};
const Kind kKinds[] = {
    {"qpa", "application/x-frameloom-qpa"}, {"qpb", "application/x-frameloom-qpb"},
    {"qpl", "application/x-frameloom-qpl"}, {"qpm", "application/x-frameloom-qpm"},
    {"qpw", "application/x-frameloom-qpw"},
};

class FileTypes : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QImage picture(300, 120, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x % 256, y * 2, (x + y) % 256));
        ASSERT_TRUE(picture.save(DataPath("picture.png")));
        for (const Kind& kind : kKinds)
            ASSERT_TRUE(Cli({"pack", DataPath(QStringLiteral("panel.%1").arg(kind.extension)), DataPath("picture.png"),
                             DataPath("picture.png")}))
                << kind.extension;
    }
    QMimeDatabase db;
};

TEST_F(FileTypes, EveryKindIsNamedByItsExtensionInAnyCase)
{
    for (const Kind& kind : kKinds) {
        const QString lower = kind.extension;
        for (const QString& extension : {lower, lower.toUpper(), lower.left(2).toUpper() + lower.mid(2)}) {
            EXPECT_EQ(db.mimeTypeForFile("whatever." + extension, QMimeDatabase::MatchExtension).name().toStdString(),
                      kind.type)
                << extension.toStdString();
        }
        EXPECT_TRUE(db.mimeTypeForName(kind.type).comment().contains("Frameloom")) << kind.type;
    }
}

TEST_F(FileTypes, EveryKindIsKnownByItsContentAlone)
{
    for (const Kind& kind : kKinds) {
        const QByteArray bytes = frameloom::ReadBytes(DataPath(QStringLiteral("panel.%1").arg(kind.extension)));
        ASSERT_GT(bytes.size(), 524) << kind.extension;
        EXPECT_EQ(db.mimeTypeForData(bytes).name().toStdString(), kind.type) << kind.extension;
        // The same file copied without its extension.
        const QString bare = DataPath(QStringLiteral("bare-%1").arg(kind.extension));
        QFile::remove(bare);
        ASSERT_TRUE(QFile::copy(DataPath(QStringLiteral("panel.%1").arg(kind.extension)), bare));
        EXPECT_EQ(db.mimeTypeForFile(bare, QMimeDatabase::MatchContent).name().toStdString(), kind.type)
            << kind.extension;
    }
}

TEST_F(FileTypes, TwoLettersAloneAreNoPanelFile)
{
    // The kind code with a count but no picture record where one must be.
    for (const char* code : {"pa", "pb", "pl", "pm", "pw"}) {
        QByteArray bytes(1024, '\0');
        bytes.replace(0, 4, QByteArray(code) + QByteArray("\x00\x01", 2));
        EXPECT_FALSE(db.mimeTypeForData(bytes).name().startsWith("application/x-frameloom")) << code;
    }
    // A damaged file cut inside its palette is only known by its name.
    const QByteArray cut = frameloom::ReadBytes(DataPath("panel.qpa")).left(300);
    EXPECT_FALSE(db.mimeTypeForData(cut).name().startsWith("application/x-frameloom"));
    EXPECT_EQ(db.mimeTypeForData(frameloom::ReadBytes(DataPath("picture.png"))).name(), "image/png");
}

TEST_F(FileTypes, StillsAndPairsCheckTheirPictureCount)
{
    // A large still with a count of 2 is not one.
    QByteArray bytes = frameloom::ReadBytes(DataPath("panel.qpl"));
    ASSERT_GT(bytes.size(), 524);
    bytes[3] = 2;
    EXPECT_NE(db.mimeTypeForData(bytes).name(), "application/x-frameloom-qpl");
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The build compiled the database (tests/install/CMakeLists.txt); a
    // complaint of the compiler about our definition fails every test.
    QFile report(QStringLiteral(FRAMELOOM_TEST_MIME_DATA "/mime-report.txt"));
    if (!report.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no report of update-mime-database\n");
        return 1;
    }
    const QByteArray said = report.readAll();
    for (const char* complaint : {"Error", "Warning", "Unknown", "invalid"})
        if (said.contains(complaint)) {
            std::fprintf(stderr, "update-mime-database complained:\n%s\n", said.constData());
            return 1;
        }
    QTemporaryDir data;
    g_data = &data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(DataPath("nothing")));
    qputenv("XDG_DATA_DIRS", FRAMELOOM_TEST_MIME_DATA);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
