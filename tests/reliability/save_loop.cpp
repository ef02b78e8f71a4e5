// reliability_save_loop MODE DIR: performs one kind of save over an existing
// file again and again, alternating between two contents, until it is
// killed. Before the loop it writes the two expected results as reference
// files and prints "ready" on stdout, then "saved" after every round.
//
// MODE panel:    DIR/target.qpa and target.qpb by WritePanelFile; references
//                ref-a.qpa, ref-b.qpa, ref-a.qpb, ref-b.qpb (made once per DIR)
// MODE settings: DIR/target.INI by SaveSettings;   references ref-a.INI, ref-b.INI
// MODE bulk:     DIR/sun/sun01..03.qpl by WriteAllStills; references ref-a-N.qpl,
//                ref-b-N.qpl (made once per DIR)

#include "appcore/ini_file.h"
#include "appcore/settings.h"
#include "output/bulk_save.h"
#include "output/bulk_save_name.h"
#include "panelfile/panel_file_writer.h"
#include "save_pictures.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdio>
#include <vector>

namespace frameloom {
namespace {

enum : int { kPanelFrames = 4, kBulkStills = 3 };

using reliability::SaveFrames;
using reliability::SavePicture;

bool Copy(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

void Say(const char* line)
{
    std::fputs(line, stdout);
    std::fflush(stdout);
}

void Ready()
{
    Say("ready\n");
}

// After every completed round, so the test can kill after a known save.
void Saved()
{
    Say("saved\n");
}

// An animation of each size: the large one deflates its records, the small
// one stores them raw; every round saves both, over their existing files.
int PanelLoop(const QDir& dir)
{
    const ImagingEngine none;
    const ImagingEngine large[2] = {SaveFrames(kPanelFrames, 256, 1), SaveFrames(kPanelFrames, 256, 9)};
    const ImagingEngine small[2] = {SaveFrames(kPanelFrames, 64, 3), SaveFrames(kPanelFrames, 64, 7)};
    const auto save = [&](int which) {
        return WritePanelFile(dir.filePath(QStringLiteral("target.qpa")), large[which], none, nullptr)
                   == PanelFileStatus::Ok
               && WritePanelFile(dir.filePath(QStringLiteral("target.qpb")), none, small[which], nullptr)
                      == PanelFileStatus::Ok;
    };
    // References once per folder; later starts go on from whatever is there.
    if (!QFile::exists(dir.filePath(QStringLiteral("ref-b.qpb")))) {
        for (int which = 1; which >= 0; --which) {
            const QChar letter = which ? 'b' : 'a';
            if (!save(which)
                || !Copy(dir.filePath(QStringLiteral("target.qpa")),
                         dir.filePath(QStringLiteral("ref-%1.qpa").arg(letter)))
                || !Copy(dir.filePath(QStringLiteral("target.qpb")),
                         dir.filePath(QStringLiteral("ref-%1.qpb").arg(letter))))
                return 2;
        }
    }
    Ready();
    for (int round = 1;; ++round) {
        save(round % 2);
        Saved();
    }
}

Settings SettingsOf(int which)
{
    Settings settings;
    settings.top = which ? 321 : 45;
    settings.left = which ? 654 : 78;
    settings.caption = which ? QStringLiteral("second caption, somewhat longer") : QStringLiteral("first");
    settings.initMax = which != 0;
    settings.width = which ? 64 : 256;
    settings.dirPicIn = which ? QStringLiteral("/home/user/pictures/a folder with a long name") : QString();
    settings.dirImg = QStringLiteral("/tmp");
    settings.red.levels = {1, 2, 3, which ? 4 : 250};
    return settings;
}

int SettingsLoop(const QDir& dir)
{
    const QString target = dir.filePath(QStringLiteral("target.INI"));
    // A file of the user's with lines of its own that every write must keep.
    QFile seed(target);
    if (!seed.open(QIODevice::WriteOnly))
        return 2;
    seed.write("; kept comment\r\n[MainForm]\r\nTop=1\r\n[Own]\r\nKey=kept value\r\n");
    seed.close();
    const Settings contents[2] = {SettingsOf(0), SettingsOf(1)};
    // a, b, then a again: the text must be the same after every write of a.
    if (!SaveSettings(target, contents[0]) || !Copy(target, dir.filePath(QStringLiteral("ref-a.INI")))
        || !SaveSettings(target, contents[1]) || !Copy(target, dir.filePath(QStringLiteral("ref-b.INI")))
        || !SaveSettings(target, contents[0]))
        return 2;
    QFile a(target);
    QFile refA(dir.filePath(QStringLiteral("ref-a.INI")));
    if (!a.open(QIODevice::ReadOnly) || !refA.open(QIODevice::ReadOnly) || a.readAll() != refA.readAll())
        return 3;
    Ready();
    for (int round = 1;; ++round) {
        SaveSettings(target, contents[round % 2]);
        Saved();
    }
}

int BulkLoop(const QDir& dir)
{
    std::vector<QByteArray> contents[2];
    const auto refName = [&](int which, int i) {
        return dir.filePath(QStringLiteral("ref-%1-%2.qpl").arg(which ? 'b' : 'a').arg(i));
    };
    // The stills are encoded once per folder; later starts read them back.
    const bool prepared = QFile::exists(refName(1, kBulkStills - 1));
    for (int which = 0; which < 2; ++which) {
        for (int i = 0; i < kBulkStills; ++i) {
            QFile ref(refName(which, i));
            if (prepared) {
                if (!ref.open(QIODevice::ReadOnly))
                    return 2;
                contents[which].push_back(ref.readAll());
                continue;
            }
            ImagingEngine still;
            still.InsertBitmapListItem(-1, SavePicture(256, 64, which * 10 + i));
            QByteArray bytes;
            if (WritePanelStream(bytes, still, still, PanelFileKind::LargeStill, nullptr) != PanelFileStatus::Ok
                || !ref.open(QIODevice::WriteOnly) || ref.write(bytes) != bytes.size())
                return 2;
            contents[which].push_back(bytes);
        }
    }
    const QString base = QStringLiteral("sun");
    if (!prepared && WriteAllStills(dir.path(), base, FrameSize::Large, contents[0]).status != BulkSaveStatus::Saved)
        return 2;
    Ready();
    for (int round = 1;; ++round) {
        WriteAllStills(dir.path(), base, FrameSize::Large, contents[round % 2]);
        Saved();
    }
}

}  // namespace
}  // namespace frameloom

int main(int argc, char** argv)
{
    if (argc != 3)
        return 1;
    const QByteArray mode(argv[1]);
    const QDir dir(QString::fromLocal8Bit(argv[2]));
    if (mode == "panel")
        return frameloom::PanelLoop(dir);
    if (mode == "settings")
        return frameloom::SettingsLoop(dir);
    if (mode == "bulk")
        return frameloom::BulkLoop(dir);
    return 1;
}
