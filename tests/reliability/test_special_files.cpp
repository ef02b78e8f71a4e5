// FIFOs and other files that are not regular files: every reader refuses
// them at once (opening a FIFO for reading would wait for a writer forever)
// and no writer replaces them.

#include "child_process.h"
#include "reliability_support.h"

#include "appcore/ini_file.h"
#include "appcore/settings.h"
#include "panelfile/panel_file_reader.h"
#include "panelfile/panel_file_writer.h"
#include "source/import_rules.h"
#include "source/picture_loader.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace frameloom {
namespace {

using reliability::ChildLimits;
using reliability::ChildRun;
using reliability::RunChild;

// Each test works in its own temporary directory under a 30-second alarm, and makes its special
// files there through Fifo. Code called directly in this process is guarded by the alarm alone,
// while Cli puts a shorter limit on the child process it runs.
class SpecialFiles : public ::testing::Test {
protected:
    void SetUp() override { ::alarm(30); }  // a reader that blocks ends the test
    // Cancels the pending alarm, which would otherwise go off during a later test of the same
    // process and end it.
    void TearDown() override { ::alarm(0); }

    // The name may hold a subdirectory, which must exist already. A failed mkfifo is recorded as a
    // test failure, but the path is still returned.
    QString Fifo(const QString& name)
    {
        const QString path = dir_.filePath(name);
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return path;
    }
    static bool IsFifo(const QString& path)
    {
        struct stat status {};
        // lstat looks at the node itself and does not follow a symbolic link. A path that is gone
        // gives false, so a writer that deletes the FIFO is caught as well as one that puts a
        // regular file there.
        return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
    }
    ChildRun Cli(const QStringList& arguments)
    {
        ChildLimits limits;
        // Shorter than the 30 seconds of the alarm, so that one stuck child can be reported
        // through timedOut before the alarm ends the whole test process. The alarm covers all the
        // runs of a test together.
        limits.timeout = std::chrono::seconds(20);
        return RunChild(QStringLiteral(FRAMELOOM_CLI), arguments, limits);
    }
    QTemporaryDir dir_;
};

TEST_F(SpecialFiles, PanelFileReadersRefuseAFifo)
{
    const QString fifo = Fifo("pipe.qpa");
    ImagingEngine large;
    ImagingEngine small;
    QString reason;
    EXPECT_EQ(ReadPanelFile(fifo, large, small, &reason), PanelFileStatus::ReadFailed);
    EXPECT_EQ(reason, fifo + ": cannot open: not a regular file (a FIFO)");
    // The count comes back without a status or a reason, so a refused file shows only as 0.
    EXPECT_EQ(ReadPictureCount(fifo), 0);
}

TEST_F(SpecialFiles, PanelFileWriterLeavesAFifo)
{
    const QString fifo = Fifo("pipe.qpl");
    QString reason;
    // The list holds a real 256 x 64 picture, so that the refusal is put down to the target and
    // not to an empty list.
    EXPECT_EQ(WritePanelFile(fifo, reliability::ListOf({reliability::Pattern(256, 64, 1)}), ImagingEngine(), nullptr,
                             &reason),
              PanelFileStatus::WriteFailed);
    EXPECT_TRUE(reason.startsWith(fifo + ": cannot write: not a regular file")) << reason.toStdString();
    EXPECT_TRUE(IsFifo(fifo));
}

TEST_F(SpecialFiles, CliInfoSaysWhatTheFileIs)
{
    const QString fifo = Fifo("fifo.qpa");
    const ChildRun info = Cli({"info", fifo});
    EXPECT_FALSE(info.timedOut) << "info must not wait on the FIFO";
    EXPECT_EQ(info.status, 7);  // the command line's exit status for a file it cannot read
    EXPECT_TRUE(info.Output().contains("not a regular file (a FIFO)")) << info.Output().toStdString();
}

// No writer of the command line replaces a FIFO or a device node (a copy of
// /dev/null, made only as root), whatever it writes: each fails with exit 1,
// says so and leaves the node as it was.
TEST_F(SpecialFiles, NoCliWriterReplacesAFifoOrADevice)
{
    ASSERT_TRUE(reliability::Pattern(256, 64, 1).save(dir_.filePath("a.png")));
    // Packing to an ordinary new path has to work first; otherwise the failures expected below
    // could come from bad input instead of the target.
    ASSERT_EQ(Cli({"pack", dir_.filePath("a.qpa"), dir_.filePath("a.png")}).status, 0);
    const auto isNode = [](const QString& path) {
        struct stat status {};
        return ::lstat(QFile::encodeName(path).constData(), &status) == 0
               && (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode));
    };
    QStringList nodes{Fifo("out-fifo")};
    if (::geteuid() == 0) {
        const QString device = dir_.filePath("out-null");
        ASSERT_EQ(::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        nodes << device;
    }
    for (const QString& node : nodes) {
        struct Case {
            const char* extension;
            QStringList arguments;  // the target at %1
        };
        // The extension goes with the command, and pack, make, thumbnail and export are each
        // tried. The inputs are the ordinary files made above, so the target is the only unusual
        // thing in each run.
        const Case cases[] = {
            {".qpl", {"pack", "%1", dir_.filePath("a.png")}},
            {".qpm", {"make", "-o", "%1", dir_.filePath("a.png")}},
            {".png", {"thumbnail", dir_.filePath("a.qpa"), "%1", "128"}},
            {".gif", {"export", dir_.filePath("a.qpa"), "%1"}},
            {".mp4", {"export", dir_.filePath("a.qpa"), "%1"}},
        };
        // The same node goes through all the cases, renamed from one extension to the next:
        // out-fifo, out-fifo.qpl, out-fifo.qpm and so on. If a writer deletes it, the next rename
        // fails and ends the test.
        QString current = node;
        for (const Case& c : cases) {
            ASSERT_TRUE(QFile::rename(current, node + QLatin1String(c.extension)));
            // Built from node and not from current, so the extensions do not pile up.
            current = node + QLatin1String(c.extension);
            QStringList arguments = c.arguments;
            arguments.replaceInStrings(QStringLiteral("%1"), current);
            const ChildRun run = Cli(arguments);
            EXPECT_FALSE(run.timedOut) << arguments.join(' ').toStdString();
            EXPECT_EQ(run.status, 1) << arguments.join(' ').toStdString() << ": " << run.Output().toStdString();
            EXPECT_TRUE(run.Output().contains("not a regular file")) << run.Output().toStdString();
            EXPECT_TRUE(isNode(current)) << arguments.join(' ').toStdString() << " replaced it";
        }
    }
    // A folder export whose picture's name is taken by a FIFO.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("frames"));
    // The folder must exist before the FIFO can be made in it. The export's target is then an
    // ordinary directory, and only the file inside it is special.
    const QString picture = Fifo("frames/large-01.png");
    const ChildRun folder = Cli({"export", dir_.filePath("a.qpa"), dir_.filePath("frames")});
    EXPECT_EQ(folder.status, 1) << folder.Output().toStdString();
    EXPECT_TRUE(IsFifo(picture));
}

TEST_F(SpecialFiles, StillsAndSettingsRefuseAFifo)
{
    for (const char* name : {"pipe.jpg", "pipe.png", "pipe.bmp"}) {
        const QString fifo = Fifo(QString::fromLatin1(name));
        ImagingEngine work;
        // Both loaders get the same engine, so the HasBitmap check after them shows that neither
        // left a picture behind.
        EXPECT_EQ(LoadPicture(work, fifo, 1, 1), 0) << name;
        EXPECT_NE(TestLoadSource(work, fifo, SystemImportClock()), kImportOk) << name;
        EXPECT_FALSE(work.HasBitmap()) << name;
    }
    const QString settings = Fifo("Frameloom.INI");
    IniFile ini;
    EXPECT_EQ(ini.Load(settings), IniFile::LoadStatus::Unreadable);
    QString problem;
    (void)LoadSettings(settings, &problem);
    // The returned settings are ignored; what counts is that the caller is told of a problem.
    EXPECT_FALSE(problem.isEmpty());
    EXPECT_FALSE(SaveSettings(settings, Settings{}).Ok());
    // Checked last, after the load and the save, so it covers both.
    EXPECT_TRUE(IsFifo(settings));
}

}  // namespace
}  // namespace frameloom
