// Every file of tests/data/bad is opened the way the program opens its kind
// and must give a clean result: no crash, no read past its end (the sanitizer
// build runs this), and a refusal where the file cannot be what it claims.

#include "reliability_support.h"

#include "appcore/ini_file.h"
#include "appcore/message_catalog.h"
#include "appcore/settings.h"
#include "panelfile/panel_file_reader.h"
#include "source/picture_loader.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <map>

namespace frameloom {
namespace {

QString BadDir()
{
    return QStringLiteral(FRAMELOOM_TEST_DATA "/bad");
}

QStringList BadFiles()
{
    return QDir(BadDir()).entryList(QDir::Files, QDir::Name);
}

// Files whose contract is a refusal: the reader must answer 7 (panel files)
// or 0 (sources), never a picture.
const std::map<QString, PanelFileStatus>& ExpectedPanelResults()
{
    static const std::map<QString, PanelFileStatus> results{
        {QStringLiteral("panelfile-pair-failed-reason-after-move.qpw"), PanelFileStatus::ReadFailed},
        {QStringLiteral("panelfile-pair-missing-small.qpw"), PanelFileStatus::ReadFailed},
        {QStringLiteral("panelfile-pair-small-crc.qpw"), PanelFileStatus::ReadFailed},
        {QStringLiteral("panelfile-uppercase-code.qpa"), PanelFileStatus::ReadFailed},
        {QStringLiteral("panelfile-code-with-zero-byte.qpa"), PanelFileStatus::ReadFailed},
        {QStringLiteral("panelfile-header-cut-short.qpl"), PanelFileStatus::ReadFailed},
    };
    return results;
}

TEST(BadFiles, EveryPanelFileGivesACleanResult)
{
    int seen = 0;
    for (const QString& name : BadFiles()) {
        const QString suffix = QFileInfo(name).suffix().toLower();
        if (!suffix.startsWith(QLatin1String("qp")))
            continue;
        ++seen;
        SCOPED_TRACE(name.toStdString());
        ImagingEngine large;
        ImagingEngine small;
        QString reason;
        const PanelFileStatus result = ReadPanelFile(BadDir() + '/' + name, large, small, &reason);
        ASSERT_TRUE(result == PanelFileStatus::Ok || result == PanelFileStatus::ReadFailed) << int(result);
        if (result == PanelFileStatus::ReadFailed) {
            EXPECT_FALSE(reason.isEmpty()) << "a refusal says why";
        }
        const auto expected = ExpectedPanelResults().find(name);
        if (expected != ExpectedPanelResults().end()) {
            EXPECT_EQ(result, expected->second);
        }
        for (const ImagingEngine* list : {&large, &small}) {
            const int pictures = list->HasBitmapList() ? list->BitmapListCount() : 0;
            for (int i = 0; i < pictures; ++i) {
                const QImage& picture = list->BitmapListItem(i);
                EXPECT_EQ(picture.format(), QImage::Format_RGB888);
                EXPECT_EQ(picture.height(), 64);
                EXPECT_TRUE(picture.width() == 256 || picture.width() == 64);
            }
        }
    }
    EXPECT_GT(seen, 0) << "tests/data/bad holds panel files";
}

// Sources that once broke a reader although they are valid: each must load
// completely, with this many frames.
const std::map<QString, int>& ValidSources()
{
    static const std::map<QString, int> frames{
        // libswscale wrote past the rows of the frame picture (heap damage).
        {QStringLiteral("movie-scaler-row-overrun-40x16.avi"), 4},
    };
    return frames;
}

TEST(BadFiles, ValidSourcesThatBrokeAReaderLoadWhole)
{
    for (const auto& [name, frames] : ValidSources()) {
        SCOPED_TRACE(name.toStdString());
        const QString path = BadDir() + '/' + name;
        ASSERT_EQ(CountFrames(path), frames);
        ImagingEngine target;
        ASSERT_EQ(ReadMovieFrames(target, path, 1, frames), frames);
        for (int i = 0; i < frames; ++i) {
            EXPECT_EQ(target.BitmapListItem(i).format(), QImage::Format_RGB888);
            EXPECT_EQ(target.BitmapListItem(i).size(), QSize(40, 16));
        }
    }
}

// The other sources in tests/data/bad are damaged or beyond the size limits:
// each is refused (0).
TEST(BadFiles, EveryDamagedSourceFileIsRefused)
{
    for (const QString& name : BadFiles()) {
        const QString suffix = QFileInfo(name).suffix().toLower();
        if (suffix != QLatin1String("jpg") && suffix != QLatin1String("png") && suffix != QLatin1String("bmp")
            && suffix != QLatin1String("avi"))
            continue;
        if (ValidSources().count(name))
            continue;
        SCOPED_TRACE(name.toStdString());
        const QString path = BadDir() + '/' + name;
        ImagingEngine target;
        EXPECT_EQ(LoadPicture(target, path, 1, 1), 0);
        EXPECT_FALSE(target.HasBitmap());
        (void)CountFrames(path);
    }
}

// Settings and message files: read without failing, defaults where the text
// is unusable, and written back into text that reads the same numbers.
TEST(BadFiles, EveryIniFileReadsToValuesOrDefaults)
{
    int seen = 0;
    for (const QString& name : BadFiles()) {
        const QString suffix = QFileInfo(name).suffix().toLower();
        if (suffix != QLatin1String("ini") && suffix != QLatin1String("msg"))
            continue;
        SCOPED_TRACE(name.toStdString());
        ++seen;
        IniFile ini;
        ini.LoadFromBytes(reliability::ReadBytes(BadDir() + '/' + name));
        const Settings settings = ReadSettings(ini);
        (void)LoadMessageCatalog(ini);
        WriteSettings(ini, settings);
        IniFile again;
        again.LoadFromBytes(ini.ToBytes());
        if (name == QLatin1String("settings-numbers-beyond-32-bits.ini")) {
            // Numbers that do not fit 32 bits read as the defaults; counts
            // are clamped; the first of two equal sections wins.
            EXPECT_EQ(settings.top, 100);
            EXPECT_EQ(settings.left, 100);
            EXPECT_EQ(settings.width, 2147483647);
            EXPECT_EQ(settings.red.count, ColorLevels::kMaxLevels);
            EXPECT_EQ(settings.red.levels[0], -1);
            EXPECT_LE(settings.green.count, 0);
            EXPECT_EQ(settings.blue.count, ColorLevels::kMaxLevels);
        }
        if (name == QLatin1String("messages-list-counts-beyond-capacity.msg")) {
            const MessageCatalog catalog = LoadMessageCatalog(ini);
            EXPECT_EQ(catalog.errors.size(), size_t(14)) << "the error list keeps its own size";
        }
        const Settings reread = ReadSettings(again);
        EXPECT_EQ(reread.top, settings.top);
        EXPECT_EQ(reread.left, settings.left);
        EXPECT_EQ(reread.width, settings.width);
        EXPECT_TRUE(reread.red == settings.red && reread.green == settings.green && reread.blue == settings.blue);
    }
    EXPECT_GE(seen, 2) << "tests/data/bad holds a settings and a message file";
}

}  // namespace
}  // namespace frameloom
