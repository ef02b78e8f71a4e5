// reliability_save_once MODE DIR SEED: one save through the library calls the
// window makes, of content that differs with SEED; prints the failure's reason
// and exits 1 when the save fails, 0 when it succeeds.
//
// MODE qpa qpb qpl qpm qpw: DIR/keep.MODE by WritePanelFile
// MODE settings:            DIR/Frameloom.INI by SaveSettings
// MODE bulk:                DIR/sun/sun01..03.qpl by SaveAllStills

#include "appcore/settings.h"
#include "fileio/file_size_signal.h"
#include "output/bulk_save.h"
#include "output/output_sequence.h"
#include "panelfile/panel_file_writer.h"
#include "save_pictures.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

namespace frameloom {
namespace {

using reliability::SaveFrames;
using reliability::SavePicture;

int Fail(const QString& reason)
{
    std::fprintf(stdout, "%s\n", reason.toLocal8Bit().constData());
    return 1;
}

int SavePanel(const QString& mode, const QDir& dir, int seed)
{
    const ImagingEngine large = SaveFrames(mode == QLatin1String("qpa") ? 3 : 1, 256, seed);
    const ImagingEngine small = SaveFrames(mode == QLatin1String("qpb") ? 3 : 1, 64, seed + 5);
    QString reason;
    if (WritePanelFile(dir.filePath(QStringLiteral("keep.") + mode), large, small, nullptr, &reason)
        != PanelFileStatus::Ok)
        return Fail(reason);
    return 0;
}

int SaveSettingsFile(const QDir& dir, int seed)
{
    Settings settings;
    settings.caption = QStringLiteral("caption of round %1").arg(seed);
    settings.top = 10 * seed;
    const FileResult saved = SaveSettings(dir.filePath(QStringLiteral("Frameloom.INI")), settings);
    return saved ? 0 : Fail(saved.reason);
}

int SaveBulk(const QDir& dir, int seed)
{
    OutputSequence sequence;
    for (int i = 0; i < 3; ++i)
        sequence.InsertFrame(i, SavePicture(256, 64, seed * 3 + i));
    const BulkSaveResult result = SaveAllStills(sequence, FrameSize::Large, dir.path(), QStringLiteral("sun"), nullptr);
    return result.status == BulkSaveStatus::Saved ? 0 : Fail(result.error);
}

}  // namespace
}  // namespace frameloom

int main(int argc, char** argv)
{
    using namespace frameloom;
    // As the window does first: a write past the file size limit fails
    // (EFBIG) instead of killing the program.
    IgnoreFileSizeSignal();
    if (argc != 4)
        return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QDir dir(QFile::decodeName(argv[2]));
    const int seed = QString::fromLatin1(argv[3]).toInt();
    if (mode == QLatin1String("settings"))
        return SaveSettingsFile(dir, seed);
    if (mode == QLatin1String("bulk"))
        return SaveBulk(dir, seed);
    return SavePanel(mode, dir, seed);
}
