// The whole road of a piece of work on the real main window, driven through
// its own handlers and the scripted modal seam: movie mode, import of a clip,
// start and end marks, 55 frames with the travelling crop, an effect with
// dithering, text into a range, playback, save as .qpa, clear, load back and
// compare; then a still pair in link mode saved as .qpw and loaded back.
// Files dropped on the window, and the title the desktop shows for it.
// A screenshot of the window is kept for every stage.

#include "appcore/settings.h"
#include "generate/creation_pattern.h"
#include "panelfile/panel_file_reader.h"
#include "panelfile/panel_file_writer.h"
#include "source/import_rules.h"
#include "support/source_fixtures.h"
#include "support/window_test.h"
#include "ui/picture_button.h"
#include "ui/up_down.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>

namespace frameloom {
namespace {

using namespace test;

// Mean absolute difference per channel of two pictures of one size.
double MeanDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB888);
    const QImage y = b.convertToFormat(QImage::Format_RGB888);
    if (x.size() != y.size())
        return 1e9;
    qint64 sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int i = 0; i < x.width() * 3; ++i)
            sum += std::abs(int(p[i]) - int(q[i]));
    }
    return double(sum) / (double(x.width()) * x.height() * 3);
}

QImage Rgb(const QImage& picture)
{
    return picture.convertToFormat(QImage::Format_RGB888);
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fresh settings file beside the executable, as a first start finds it.
        settingsPath = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Frameloom.INI"));
        QFile::remove(settingsPath);
        ASSERT_TRUE(QFile::copy(QStringLiteral(FRAMELOOM_DEFAULT_INI), settingsPath));
        QFile::setPermissions(settingsPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        ASSERT_TRUE(QFileInfo::exists(QDir(QCoreApplication::applicationDirPath()).filePath("Frameloom.MSG")))
            << "the message file lies beside the executable";
        QDir().mkpath(QStringLiteral(FRAMELOOM_E2E_SHOTS));

        test::ScriptedWindow window(settingsPath);
        seam = window.seam;
        form = std::move(window.form);
        form->Parts().sourceCommands.SetImportClock(&clock);
        form->show();
        Settle();
        EXPECT_EQ(form->Work().workMode, WorkMode::None);
        EXPECT_FALSE(form->Work().catalog.errors.empty() || form->Work().catalog.errors[7].isEmpty())
            << "texts come from the message file";
    }

    void TearDown() override
    {
        if (form) {
            // Quit through the window's own close request: OK to the question,
            // then the settings are written back.
            seam->QueueMessage(kIdOk);
            form->close();
            Settle();
            const Settings written = LoadSettings(settingsPath);
            EXPECT_EQ(written.width, form->Work().settings.width);
            form.reset();
        }
    }

    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    void Shot(const char* stage)
    {
        Settle();
        const QString file =
            QStringLiteral(FRAMELOOM_E2E_SHOTS "/%1-%2-%3.png")
                .arg(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()))
                .arg(++shots, 2, 10, QChar('0'))
                .arg(QString::fromLatin1(stage));
        EXPECT_TRUE(form->grab().save(file)) << file.toStdString();
    }

    void Click(PictureButton* button)
    {
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        button->click();
        Settle();
    }

    QStringList Messages() const
    {
        QStringList texts;
        for (const auto& asked : seam->History())
            if (asked.kind == ModalKind::Message)
                texts << std::get<MessageRequest>(asked.request).text;
        return texts;
    }

    std::vector<QImage> Edited(FrameSize size)
    {
        const OutputSequence& sequence =
            size == FrameSize::Large ? form->Work().outputSequences.Large() : form->Work().outputSequences.Small();
        std::vector<QImage> frames;
        for (int i = 0; i < sequence.Count(); ++i)
            frames.push_back(Rgb(sequence.EditedFrame(i)));
        return frames;
    }

    // The loaded frames are exactly what the file holds, and close to what
    // was saved (the save reduces to one palette of device colours).
    void ExpectRoundTrip(const QString& file, const std::vector<QImage>& savedLarge,
                         const std::vector<QImage>& savedSmall)
    {
        ImagingEngine large;
        ImagingEngine small;
        ASSERT_EQ(ReadPanelFile(file, large, small), PanelFileStatus::Ok);
        const std::vector<QImage> loadedLarge = Edited(FrameSize::Large);
        const std::vector<QImage> loadedSmall = Edited(FrameSize::Small);
        ASSERT_EQ(loadedLarge.size(), savedLarge.size());
        ASSERT_EQ(loadedSmall.size(), savedSmall.size());
        ASSERT_EQ(large.BitmapListCount(), int(savedLarge.size()));
        ASSERT_EQ(small.BitmapListCount(), int(savedSmall.size()));
        for (size_t i = 0; i < savedLarge.size(); ++i) {
            EXPECT_EQ(loadedLarge[i], Rgb(large.BitmapListItem(int(i)))) << "large " << i;
            EXPECT_LT(MeanDifference(loadedLarge[i], savedLarge[i]), 8.0) << "large " << i;
        }
        for (size_t i = 0; i < savedSmall.size(); ++i) {
            EXPECT_EQ(loadedSmall[i], Rgb(small.BitmapListItem(int(i)))) << "small " << i;
            EXPECT_LT(MeanDifference(loadedSmall[i], savedSmall[i]), 8.0) << "small " << i;
        }
    }

    QTemporaryDir dir;
    QString settingsPath;
    test::FixedClock clock;
    ScriptedModalSeam* seam = nullptr;
    std::unique_ptr<MainWindow> form;
    int shots = 0;
};

enum : int { kClipFrames = 80, kClipWidth = 320, kClipHeight = 128, kFramesToMake = 55 };

TEST_F(EndToEnd, MovieToLargeAnimationAndBack)
{
    Shot("start");
    const QString clip = dir.filePath(QStringLiteral("clip.avi"));
    ASSERT_TRUE(fixtures::WriteClip(clip, fixtures::ClipCodec::Mjpeg, kClipFrames, 15, kClipWidth, kClipHeight));

    // Movie mode and the import of the clip.
    seam->QueueOpenFiles({clip});
    Click(Button(*form, "abbInPic"));
    ASSERT_EQ(form->Work().workMode, WorkMode::Movie);
    ASSERT_EQ(form->Work().sources.TotalFrames(), kClipFrames);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(" | ").toStdString();
    Shot("imported");

    // Start on frame 1, end on the last frame.
    Click(Button(*form, "abbCutS"));
    Click(Button(*form, "abbCutS"));
    form->Parts().source.GoToFrame(kClipFrames);
    Settle();
    Click(Button(*form, "abbCutE"));
    Click(Button(*form, "abbCutE"));
    ASSERT_EQ(form->Parts().crop.Editor().StartRect.Frame, 1);
    ASSERT_EQ(form->Parts().crop.Editor().EndRect.Frame, kClipFrames);
    Shot("marked");

    // 55 frames with the travelling crop.
    Combo(*form, "cbCutK")->setCurrentIndex(int(CreationPattern::TrackOneWay));
    Field(*form, "MkFrm")->setText(QString::number(kFramesToMake));
    Click(Button(*form, "abbExecute"));
    ASSERT_EQ(form->Work().outputSequences.Large().Count(), kFramesToMake);
    // The crop travels through the clip: first and last frames differ.
    EXPECT_NE(Rgb(form->Work().outputSequences.Large().EditedFrame(0)),
              Rgb(form->Work().outputSequences.Large().EditedFrame(kFramesToMake - 1)));
    Shot("created");

    // An effect with dithering, applied to all frames.
    Click(Button(*form, "KoukaBtn"));
    ASSERT_GT(Combo(*form, "cbEffect")->count(), 2);
    ASSERT_GT(Combo(*form, "cbDither")->count(), 1);
    Combo(*form, "cbEffect")->setCurrentIndex(2);
    Combo(*form, "cbDither")->setCurrentIndex(int(DitherCode::FloydSteinberg));
    Settle();
    const QImage beforeEffect = Rgb(form->Work().outputSequences.Large().EditedFrame(3));
    Click(Button(*form, "abbDesideEfA"));
    EXPECT_TRUE(form->Work().undoAvailable);
    EXPECT_NE(Rgb(form->Work().outputSequences.Large().EditedFrame(3)), beforeEffect);
    Shot("effect");

    // Text into frames 10 to 30.
    Click(Button(*form, "TextBtn"));
    Memo(*form, "Memo1")->setPlainText(QStringLiteral("Frameloom"));
    Settle();
    const std::vector<QImage> beforeText = Edited(FrameSize::Large);
    seam->QueueFrameRange({FrameRangeResult::Range, 10, 30});
    Click(Button(*form, "abbInsFontA"));
    ASSERT_EQ(seam->CountOf(ModalKind::FrameRange), 1);
    const std::vector<QImage> afterText = Edited(FrameSize::Large);
    for (int i = 0; i < kFramesToMake; ++i)
        EXPECT_EQ(afterText[size_t(i)] != beforeText[size_t(i)], i >= 9 && i <= 29) << i;
    Shot("text");

    // Playback: ten ticks of the preview timer, then stop.
    Click(Button(*form, "SozaiBtn"));
    form->Parts().output.SetCurrentFrame(1);
    form->Parts().player.Play();
    EXPECT_TRUE(Timer(*form, "TimerOutPre")->isActive());
    for (int i = 0; i < 10; ++i)
        form->Parts().player.Tick();
    EXPECT_EQ(form->Work().CurrentFrame(), 11);
    Shot("playing");
    form->Parts().player.Stop();
    EXPECT_FALSE(Timer(*form, "TimerOutPre")->isActive());

    // Save as .qpa.
    const std::vector<QImage> saved = Edited(FrameSize::Large);
    const QString file = dir.filePath(QStringLiteral("work.qpa"));
    seam->QueueSaveFile(file);
    Click(Button(*form, "abbFSave"));
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(" | ").toStdString();
    Shot("saved");

    // Clear, then load it back.
    Click(Button(*form, "abbOutPreClr"));
    ASSERT_TRUE(form->Work().outputSequences.Large().IsEmpty());
    Shot("cleared");
    seam->QueueOpenFiles({file});
    seam->QueueInsertPosition(InsertPosition::After);
    Click(Button(*form, "abbFLoad"));
    EXPECT_EQ(form->Work().workMode, WorkMode::Movie);
    ExpectRoundTrip(file, saved, {});
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(" | ").toStdString();
    Shot("loaded");
}

TEST_F(EndToEnd, StillPairInLinkModeAndBack)
{
    Shot("start");
    const QString wide = dir.filePath(QStringLiteral("a-wide.png"));
    const QString square = dir.filePath(QStringLiteral("b-square.jpg"));
    ASSERT_TRUE(fixtures::WriteStill(wide, fixtures::TestPattern(320, 120), "PNG"));
    ASSERT_TRUE(fixtures::WriteStill(square, fixtures::TestPattern(160, 160), "JPG"));

    seam->QueueOpenFiles({wide, square});
    Click(Button(*form, "LinkBtn"));
    ASSERT_EQ(form->Work().workMode, WorkMode::Link);
    ASSERT_EQ(form->Work().sources.TotalFrames(), 2);
    Shot("imported");

    // The large picture from the first still.
    ASSERT_EQ(form->Work().outputSequences.CurrentSize(), FrameSize::Large);
    form->Parts().source.GoToFrame(1);
    Field(*form, "MkFrm")->setText(QStringLiteral("1"));
    Click(Button(*form, "abbCutS"));
    Click(Button(*form, "abbCutS"));
    Click(Button(*form, "abbExecute"));
    ASSERT_EQ(form->Work().outputSequences.Large().Count(), 1);
    Shot("large-made");

    // The small picture from the second still.
    Click(Button(*form, "SmallBtn"));
    ASSERT_EQ(form->Work().outputSequences.CurrentSize(), FrameSize::Small);
    form->Parts().source.GoToFrame(2);
    Field(*form, "MkFrm")->setText(QStringLiteral("1"));
    Click(Button(*form, "abbCutS"));
    Click(Button(*form, "abbCutS"));
    Click(Button(*form, "abbExecute"));
    ASSERT_EQ(form->Work().outputSequences.Small().Count(), 1);
    EXPECT_EQ(form->Work().outputSequences.Small().EditedFrame(0).size(), QSize(64, 64));
    Shot("small-made");

    const std::vector<QImage> savedLarge = Edited(FrameSize::Large);
    const std::vector<QImage> savedSmall = Edited(FrameSize::Small);
    const QString file = dir.filePath(QStringLiteral("pair.qpw"));
    seam->QueueSaveFile(file);
    Click(Button(*form, "abbFSave"));
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(" | ").toStdString();
    Shot("saved");

    // Loading in link mode with both pictures present asks first, then
    // clears both sequences.
    seam->QueueConfirm(true);
    seam->QueueOpenFiles({file});
    seam->QueueInsertPosition(InsertPosition::After);
    Click(Button(*form, "abbFLoad"));
    EXPECT_EQ(form->Work().workMode, WorkMode::Link);
    ExpectRoundTrip(file, savedLarge, savedSmall);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(" | ").toStdString();
    Shot("loaded");
}

// A picture wider than the 16384 pixels any decoder accepts is refused on
// import with the message that names the reason (`Errors`/6) and the file,
// and nothing is added to the source list.
TEST_F(EndToEnd, OversizedPictureIsRefusedWithItsReason)
{
    const QString wide = dir.filePath(QStringLiteral("too-wide.png"));
    QImage picture(kMaxPictureSide + 1, 1, QImage::Format_RGB888);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(wide, "PNG"));
    seam->QueueOpenFiles({wide});
    Click(Button(*form, "PictBtn"));
    ASSERT_EQ(form->Work().workMode, WorkMode::Still);
    EXPECT_EQ(form->Work().sources.TotalFrames(), 0);
    ASSERT_EQ(Messages().size(), 1);
    // The message, and below it the file with the loader's words.
    const QStringList lines = Messages().front().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], form->Work().catalog.errors[kImportTooLarge]);
    EXPECT_FALSE(lines[0].isEmpty());
    EXPECT_TRUE(lines[1].startsWith("too-wide.png: ")) << lines[1].toStdString();
    Shot("refused");
}

// The title as the X server holds it for the window manager and docks;
// empty when there is no X server (offscreen) or no xprop.
QString TitleOnTheDisplay(const QWidget& window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window.winId()), QStringLiteral("_NET_WM_NAME")});
    if (!xprop.waitForFinished(10000))
        return {};
    // _NET_WM_NAME(UTF8_STRING) = "walk.qpa — Frameloom"
    const QString line = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    const qsizetype quote = line.indexOf(u'"');
    return quote < 0 ? QString() : line.mid(quote + 1).chopped(1);
}

TEST_F(EndToEnd, DroppedFilesAreOpenedAndTheTitleNamesTheFile)
{
    ImagingEngine frames;
    for (int i = 0; i < 4; ++i) {
        QImage frame(256, 64, QImage::Format_RGB32);
        frame.fill(qRgb(40 * i, 120, 200 - 40 * i));
        frames.InsertBitmapListItem(-1, frame);
    }
    const QString panel = dir.filePath(QStringLiteral("walk.qpa"));
    ASSERT_EQ(WritePanelFile(panel, frames, ImagingEngine(), nullptr), PanelFileStatus::Ok);
    const QString picture = dir.filePath(QStringLiteral("sky.png"));
    ASSERT_TRUE(fixtures::WriteStill(picture, fixtures::TestPattern(320, 96), "PNG"));

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(picture), QUrl::fromLocalFile(panel)});
    ASSERT_TRUE(DropOnto(*form, data));
    Settle();
    EXPECT_EQ(form->Work().workMode, WorkMode::Movie);
    EXPECT_EQ(form->Work().largeFrameCount, 4);
    EXPECT_EQ(form->Work().sources.ItemCount(), 1);
    EXPECT_EQ(seam->CountOf(ModalKind::OpenFiles), 0);
    Shot("dropped");

    const QString caption = form->Work().settings.caption;
    const QString shown = TitleOnTheDisplay(*form);
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        EXPECT_EQ(shown, QStringLiteral("walk.qpa \u2014 ") + caption);
    }
    Click(Button(*form, "abbOutPreDel"));
    EXPECT_TRUE(form->isWindowModified());
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        EXPECT_EQ(TitleOnTheDisplay(*form), QStringLiteral("walk.qpa* \u2014 ") + caption);
    }
}

}  // namespace
}  // namespace frameloom
