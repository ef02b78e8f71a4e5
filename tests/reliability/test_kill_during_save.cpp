// Nothing is lost on disk: a child process saves over an existing file again
// and again (reliability_save_loop) and is killed with SIGKILL at a random
// moment; the file left behind must always be complete, either the old or
// the new content, byte for byte.

#include "appcore/settings.h"
#include "output/bulk_save.h"
#include "panelfile/panel_file_writer.h"
#include "support/files.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string_view>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace frameloom {
namespace {

// Starts the save loop in mode on dir, waits for its "ready" (and with
// afterSave for its first "saved" too), lets it run for delay, kills it and
// reaps it. False when it ended by itself (it failed before or while
// preparing).
bool RunAndKill(const char* mode, const QString& dir, std::chrono::microseconds delay, bool afterSave)
{
    int ready[2];
    if (pipe(ready) != 0)
        return false;
    const QByteArray dirBytes = QFile::encodeName(dir);
    const pid_t child = fork();
    if (child == 0) {
        dup2(ready[1], STDOUT_FILENO);
        close(ready[0]);
        close(ready[1]);
        execl(FRAMELOOM_SAVE_LOOP, FRAMELOOM_SAVE_LOOP, mode, dirBytes.constData(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    char line[8] = {};
    bool started = child > 0 && read(ready[0], line, 6) == 6 && QByteArray(line, 5) == "ready";
    if (started && afterSave)
        started = read(ready[0], line, 6) == 6 && QByteArray(line, 5) == "saved";
    if (child <= 0) {
        close(ready[0]);
        return false;
    }
    if (started)
        std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Closed only now: a loop writing to a closed pipe would die of SIGPIPE.
    close(ready[0]);
    return started && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

struct Trials {
    int oldContent = 0;
    int newContent = 0;
    int leftTemporaries = 0;  // trials after which a temporary file remained
};

// Temporary files of the saves (".NAME.XXXXXX.partial") anywhere below dir.
int Temporaries(const QString& dir)
{
    int found = 0;
    QDirIterator it(dir, {QStringLiteral(".*.partial")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++found;
    }
    return found;
}

class KillDuringSave : public ::testing::Test {
protected:
    // Runs trials kills after random delays up to maxDelay; check(dir)
    // returns 0 for the first content, 1 for the second, -1 for anything
    // else (a damaged or missing file).
    // After each trial, saveAgain(dir) saves the same targets once more in
    // this process: it must leave no temporary file of the killed save.
    template <typename Check, typename SaveAgain>
    Trials Run(const char* mode, int trials, std::chrono::microseconds maxDelay, Check check, SaveAgain saveAgain)
    {
        std::mt19937 random(20261220u);
        std::uniform_int_distribution<long> delay(0, long(maxDelay.count()));
        Trials seen;
        // One folder for a mode's trials where its loop allows it: each start
        // saves over what the previous kill left.
        QTemporaryDir shared;
        for (int trial = 0; trial < trials; ++trial) {
            QTemporaryDir fresh;
            const QTemporaryDir& dir = std::string_view(mode) == "settings" ? fresh : shared;
            const long waited = delay(random);
            // Every other kill comes after a completed round, so both
            // contents are seen however fast or slow the saves run.
            EXPECT_TRUE(RunAndKill(mode, dir.path(), std::chrono::microseconds(waited), trial % 2 == 1))
                << mode << ": the save loop did not start";
            const int content = check(dir.path());
            EXPECT_NE(content, -1) << mode << ": trial " << trial << ", killed after " << waited
                                   << " us, left a file that is neither the old nor the new one";
            (content == 0 ? seen.oldContent : seen.newContent) += content >= 0;
            seen.leftTemporaries += Temporaries(dir.path()) > 0;
            if (trial + 1 == trials || std::string_view(mode) == "settings") {
                EXPECT_TRUE(saveAgain(dir.path())) << mode;
                EXPECT_EQ(Temporaries(dir.path()), 0) << mode << ": the next save removes what a kill left";
            }
            if (HasFailure())
                break;
        }
        RecordProperty("kills_that_left_a_temporary_file", seen.leftTemporaries);
        return seen;
    }
};

int Which(const QByteArray& bytes, const QByteArray& a, const QByteArray& b)
{
    if (!a.isEmpty() && bytes == a)
        return 0;
    if (!b.isEmpty() && bytes == b)
        return 1;
    return -1;
}

TEST_F(KillDuringSave, PanelFileIsAlwaysOldOrNew)
{
    // Kills are spread over about two rounds of saves (both files).
    const Trials seen = Run(
        "panel", 30, std::chrono::milliseconds(1500),
        [](const QString& dir) {
            const QDir d(dir);
            const int large = Which(ReadBytes(d.filePath("target.qpa")), ReadBytes(d.filePath("ref-a.qpa")),
                                    ReadBytes(d.filePath("ref-b.qpa")));
            const int small = Which(ReadBytes(d.filePath("target.qpb")), ReadBytes(d.filePath("ref-a.qpb")),
                                    ReadBytes(d.filePath("ref-b.qpb")));
            return large < 0 || small < 0 ? -1 : large;
        },
        [](const QString& dir) {
            const QDir d(dir);
            ImagingEngine large;
            large.InsertBitmapListItem(-1, QImage(256, 64, QImage::Format_RGB888));
            ImagingEngine small;
            small.InsertBitmapListItem(-1, QImage(64, 64, QImage::Format_RGB888));
            return WritePanelFile(d.filePath("target.qpa"), large, ImagingEngine(), nullptr) == PanelFileStatus::Ok
                   && WritePanelFile(d.filePath("target.qpb"), ImagingEngine(), small, nullptr) == PanelFileStatus::Ok;
        });
    EXPECT_GT(seen.newContent, 0) << "some kills came after a completed save";
    EXPECT_GT(seen.oldContent, 0);
}

TEST_F(KillDuringSave, SettingsWriteBackIsAlwaysOldOrNew)
{
    const Trials seen = Run(
        "settings", 60, std::chrono::milliseconds(30),
        [](const QString& dir) {
            const QDir d(dir);
            return Which(ReadBytes(d.filePath("target.INI")), ReadBytes(d.filePath("ref-a.INI")),
                         ReadBytes(d.filePath("ref-b.INI")));
        },
        [](const QString& dir) { return SaveSettings(QDir(dir).filePath("target.INI"), Settings{}).Ok(); });
    EXPECT_GT(seen.newContent, 0);
    EXPECT_GT(seen.oldContent, 0);
}

// Each still of a bulk save is complete, old or new. (The stills are renamed
// into place one after another, so a kill between two renames may leave a
// mix of old and new stills; none is ever damaged.)
TEST_F(KillDuringSave, BulkSaveStillsAreEachOldOrNew)
{
    const Trials seen = Run(
        "bulk", 40, std::chrono::milliseconds(40),
        [](const QString& dir) {
            const QDir d(dir);
            int last = -1;
            for (int i = 0; i < 3; ++i) {
                const QByteArray bytes =
                    ReadBytes(d.filePath(QStringLiteral("sun/sun%1.qpl").arg(i + 1, 2, 10, QChar('0'))));
                const int which = Which(bytes, ReadBytes(d.filePath(QStringLiteral("ref-a-%1.qpl").arg(i))),
                                        ReadBytes(d.filePath(QStringLiteral("ref-b-%1.qpl").arg(i))));
                if (which < 0)
                    return -1;
                last = which;
            }
            return last;
        },
        [](const QString& dir) {
            const std::vector<QByteArray> stills(3, ReadBytes(QDir(dir).filePath("ref-a-0.qpl")));
            return WriteAllStills(dir, QStringLiteral("sun"), FrameSize::Large, stills).status == BulkSaveStatus::Saved;
        });
    EXPECT_GT(seen.newContent, 0);
    EXPECT_GT(seen.oldContent, 0);
}

}  // namespace
}  // namespace frameloom
