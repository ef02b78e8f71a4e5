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
#include <unistd.h>

namespace frameloom {
namespace {

using reliability::ChildLimits;
using reliability::ChildRun;
using reliability::RunChild;

class SpecialFiles : public ::testing::Test {
protected:
    void SetUp() override { ::alarm(30); }  // a reader that blocks ends the test
    void TearDown() override { ::alarm(0); }

    QString Fifo(const QString& name)
    {
        const QString path = dir_.filePath(name);
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return path;
    }
    static bool IsFifo(const QString& path)
    {
        struct stat status {};
        return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
    }
    ChildRun Cli(const QStringList& arguments)
    {
        ChildLimits limits;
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
    EXPECT_EQ(ReadPanelFile(fifo, large, small, &reason), kPanelReadFailed);
    EXPECT_EQ(reason, fifo + ": cannot open: not a regular file (a FIFO)");
    EXPECT_EQ(ReadPictureCount(fifo), 0);
}

TEST_F(SpecialFiles, PanelFileWriterLeavesAFifo)
{
    const QString fifo = Fifo("pipe.qpl");
    QString reason;
    EXPECT_EQ(WritePanelFile(fifo, reliability::ListOf({reliability::Pattern(256, 64, 1)}), ImagingEngine(),
                             nullptr, &reason),
              kPanelWriteFailed);
    EXPECT_TRUE(reason.startsWith(fifo + ": cannot write: not a regular file")) << reason.toStdString();
    EXPECT_TRUE(IsFifo(fifo));
}

TEST_F(SpecialFiles, CliInfoAndPackSayWhatTheFileIs)
{
    const QString fifo = Fifo("fifo.qpa");
    const ChildRun info = Cli({"info", fifo});
    EXPECT_FALSE(info.timedOut) << "info must not wait on the FIFO";
    EXPECT_EQ(info.status, kPanelReadFailed);
    EXPECT_TRUE(info.Output().contains("not a regular file (a FIFO)")) << info.Output().toStdString();

    ASSERT_TRUE(reliability::Pattern(256, 64, 1).save(dir_.filePath("a.png")));
    const ChildRun pack = Cli({"pack", fifo, dir_.filePath("a.png")});
    EXPECT_EQ(pack.status, kPanelWriteFailed);
    EXPECT_TRUE(pack.Output().contains("not a regular file")) << pack.Output().toStdString();
    EXPECT_TRUE(IsFifo(fifo)) << "pack must not replace the FIFO";
}

TEST_F(SpecialFiles, StillsAndSettingsRefuseAFifo)
{
    for (const char* name : {"pipe.jpg", "pipe.png", "pipe.bmp"}) {
        const QString fifo = Fifo(QString::fromLatin1(name));
        ImagingEngine work;
        EXPECT_EQ(LoadPicture(work, fifo, 1, 1), 0) << name;
        EXPECT_NE(TestLoadSource(work, fifo, SystemImportClock()), kImportOk) << name;
        EXPECT_FALSE(work.HasBitmap()) << name;
    }
    const QString settings = Fifo("Frameloom.INI");
    IniFile ini;
    EXPECT_EQ(ini.Load(settings), IniFile::LoadStatus::Unreadable);
    QString problem;
    (void)LoadSettings(settings, &problem);
    EXPECT_FALSE(problem.isEmpty());
    EXPECT_FALSE(SaveSettings(settings, Settings{}).Ok());
    EXPECT_TRUE(IsFifo(settings));
}

}  // namespace
}  // namespace frameloom
