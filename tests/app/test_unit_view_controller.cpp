// The unit's panel in the window: the output column's live miniature and the
// unit view window, fed by the output slider, the preview playback and the
// effect and text previews, kept in the settings, and its "Save animation".

#include "test_output_fixture.h"

#include "appcore/ini_file.h"
#include "appcore/report_texts.h"
#include "panelfile/panel_file_reader.h"
#include "panelfile/panel_file_writer.h"
#include "ui/unit_miniature.h"
#include "ui/unit_view_window.h"
#include "ui/window_placement.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <climits>
#include <cstring>

namespace frameloom::test {
namespace {

constexpr QRgb kGap = qRgb(20, 20, 20);  // the dots' gap
constexpr QRgb kUnlit = qRgb(0, 0, 0);   // the miniature's panel around a frame

// Palette entries with low bits the unit drops, and the colours the unit
// shows for them (five bits a channel), worked out by hand.
const QRgb kEntries[4] = {qRgb(13, 200, 77), qRgb(255, 7, 129), qRgb(6, 6, 6), qRgb(100, 150, 250)};
// Each channel loses its low three bits: 13 becomes 8, 77 becomes 72 and 129 becomes 128. The
// third entry, 6 in each channel, comes out as the same black as kUnlit.
const QRgb kUnitColours[4] = {qRgb(8, 200, 72), qRgb(248, 0, 128), qRgb(0, 0, 0), qRgb(96, 144, 248)};

// An 8-bit frame on kEntries: pixel (x, y) is entry (x + 2y) % 4.
QImage PaletteFrame(int w, int h)
{
    QImage frame(w, h, QImage::Format_Indexed8);
    frame.setColorTable(QList<QRgb>(std::begin(kEntries), std::end(kEntries)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            frame.scanLine(y)[x] = uchar((x + 2 * y) % 4);
    return frame;
}
QRgb PaletteFrameUnitColour(int x, int y)
{
    return kUnitColours[(x + 2 * y) % 4];
}

// Every frame of file decoded by the ffmpeg program as RGB888 of size.
std::vector<QImage> FfmpegFrames(const QString& file, QSize size)
{
    QProcess ffmpeg;
    // passthrough keeps ffmpeg from repeating or dropping frames to hold a steady rate, so the
    // number of frames read back is the number in the file. The raw RGB goes to standard output.
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-i", file, "-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return {};
    const QByteArray raw = ffmpeg.readAllStandardOutput();
    // The stream has no headers or row padding, so size must be the true picture size or the
    // frames would be cut at wrong places. At 512 x 128 one frame is 196608 bytes.
    const qsizetype bytes = qsizetype(size.width()) * size.height() * 3;
    std::vector<QImage> frames;
    for (qsizetype at = 0; at + bytes <= raw.size(); at += bytes) {
        QImage frame(size, QImage::Format_RGB888);
        // QImage rows are padded to four bytes and the stream's are not, hence a copy row by row.
        for (int y = 0; y < size.height(); ++y)
            std::memcpy(frame.scanLine(y), raw.constData() + at + qsizetype(y) * size.width() * 3,
                        std::size_t(size.width()) * 3);
        frames.push_back(frame);
    }
    return frames;
}

// Window fixture for the unit's panel: the tests act on the window's own controls and compare what
// the miniature and the unit view then hold or paint. The view is reached through its controller,
// the miniature by its name in the form.
class UnitViewWiring : public OutputWindow {
protected:
    void SetUp() override
    {
        OutputWindow::SetUp();
        // The lists of the effect and text pages, when no message file lies
        // beside the test.
        for (auto [key, count] : {std::pair{"cbEffect", 11}, {"cbDither", 9}, {"cbDecColor", 2}, {"cbFEffect", 5}}) {
            QComboBox* list = Combo(*form, key);
            // Signals stay blocked until the end of each turn, so neither the added items nor the
            // index change reaches the pages during set-up. A list that already has enough entries
            // gets none added.
            const QSignalBlocker block(list);
            while (list->count() < count)
                list->addItem(QString("item %1").arg(list->count()));
            list->setCurrentIndex(0);
        }
    }

    UnitViewController& Controller() { return form->Parts().unitView; }
    UnitViewWindow& UnitView() { return Controller().View(); }
    UnitMiniature& Miniature() { return *Control<UnitMiniature>(*form, "UnitMiniature"); }

    // Puts a given image straight into the output sequence, then does by hand what must follow:
    // range, shown frame, output state, signal and controls. The frame goes in first so that each
    // of these sees the new count.
    void Insert(const QImage& frame)
    {
        form->Work().outputSequences.Current().InsertFrame(-1, frame);
        form->Parts().output.UpdateFrameRange();
        form->Parts().output.ShowFrame();
        form->Work().SyncOutputState();
        emit form->Work().framesChanged(form->Work().outputSequences.CurrentSize());
        form->Work().RefreshControls(kRefreshOutputChanged);
    }

    // The first pixel of the stripes of output frame k (exact unit colours).
    static QRgb StripeColour(int k) { return Stripes(8, 8, k).pixel(0, 0); }

    // The window's pixels where the miniature lies, as painted.
    QImage PaintedMiniature()
    {
        // Taken from the whole form and not from the miniature alone, so the window's artwork
        // behind it is included. RGB32 gives both sides of a comparison one format, which QImage
        // equality needs.
        return form->grab(Miniature().geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(UnitViewWiring, TheMiniatureShowsEachPixelInTheDeviceColourOfItsPaletteEntry)
{
    SetMode(WorkMode::Movie);
    // Empty: the artwork's panel at rest.
    EXPECT_TRUE(Miniature().Drawn().isNull());
    EXPECT_EQ(PaintedMiniature(), form->Wallpaper().copy(Miniature().geometry()).convertToFormat(QImage::Format_RGB32));

    Insert(PaletteFrame(256, 64));
    EXPECT_FALSE(Miniature().MarkedNotReduced());
    const QRect at = Miniature().PictureRect();
    ASSERT_EQ(at.size(), QSize(256, 64));
    const QImage painted = PaintedMiniature();
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(painted.pixel(at.x() + x, at.y() + y), PaletteFrameUnitColour(x, y)) << x << "," << y;
    // The unit's panel around the picture, no amber mark under it.
    EXPECT_EQ(painted.pixel(at.x() + 100, at.bottom() + 2), kUnlit);
    EXPECT_EQ(painted.pixel(painted.width() / 2, 1), kUnlit);
}

TEST_F(UnitViewWiring, AFrameNotReducedYetIsCutToTheUnitsColoursAndMarked)
{
    SetMode(WorkMode::Movie);
    Insert(Flat(256, 64, kEntries[0]));
    EXPECT_TRUE(Miniature().MarkedNotReduced());
    const QRect at = Miniature().PictureRect();
    const QImage painted = PaintedMiniature();
    EXPECT_EQ(painted.pixel(at.x() + 7, at.y() + 9), kUnitColours[0]);
    // bottom() is the last row inside the picture, so + 2 looks at the second row below it, where
    // the amber mark is drawn. The same spot is read again once the mark is gone.
    EXPECT_EQ(painted.pixel(at.x() + 100, at.bottom() + 2), qRgb(224, 176, 64));
    EXPECT_TRUE(Miniature().toolTip().contains(form->Work().catalog.UnitViewText(kUnitViewNotReduced)));
    // Reduced: the mark goes.
    form->Work().outputSequences.Current().SetEditedFrame(0, PaletteFrame(256, 64));
    form->Parts().output.ShowFrame();
    EXPECT_FALSE(Miniature().MarkedNotReduced());
    EXPECT_EQ(PaintedMiniature().pixel(at.x() + 100, at.bottom() + 2), kUnlit);
}

TEST_F(UnitViewWiring, FramesLoadedFromAPanelFileAreNotMarkedNotReduced)
{
    // Noise of many colours: the file holds them on one palette of the unit's colours.
    QTemporaryDir dir;
    ImagingEngine large, small;
    for (unsigned i = 0; i < 3; ++i)
        large.InsertBitmapListItem(-1, Noise(256, 64, 40 + i));
    const QString file = dir.filePath("noise.qpa");
    ASSERT_EQ(WritePanelFile(file, large, small, nullptr), PanelFileStatus::Ok);
    SetMode(WorkMode::Movie);
    seam->QueueOpenFiles({file});
    form->Parts().files.Load();
    ASSERT_EQ(form->Work().outputSequences.Large().Count(), 3);
    Controller().Open();
    for (int frame = 1; frame <= 3; ++frame) {
        form->Parts().output.SetCurrentFrame(frame);
        EXPECT_FALSE(Miniature().MarkedNotReduced()) << frame;
        EXPECT_FALSE(UnitView().MarkedNotReduced()) << frame;
    }
    // An effect's preview that leaves the unit's colours is marked again.
    form->Work().outputSequences.Current().SetEditedFrame(0, Noise(256, 64, 7));
    form->Parts().output.SetCurrentFrame(1);
    form->Parts().output.ShowFrame();
    EXPECT_TRUE(Miniature().MarkedNotReduced());
}

TEST_F(UnitViewWiring, SmallFramesSitInTheMiddleAtTheirOwnSize)
{
    SetMode(WorkMode::Movie);
    form->Parts().output.SelectSize(FrameSize::Small);
    Insert(PaletteFrame(64, 64));
    // The 64 x 64 frame leaves (258 - 64) / 2 = 97 columns and (72 - 64) / 2 = 4 rows on each
    // side.
    const QRect at = Miniature().PictureRect();
    // In the middle of the 258 x 72 recess.
    EXPECT_EQ(at, QRect(97, 4, 64, 64));
    const QImage painted = PaintedMiniature();
    EXPECT_EQ(painted.pixel(at.x() + 5, at.y() + 3), PaletteFrameUnitColour(5, 3));
    EXPECT_EQ(painted.pixel(at.x() - 3, at.y() + 3), kUnlit);
    UnitView().SetScale(3);
    EXPECT_EQ(UnitView().Drawn().size(), QSize(192, 192));
}

TEST_F(UnitViewWiring, AClickOnTheMiniatureAndTheShortcutOpenTheUnitView)
{
    EXPECT_FALSE(Controller().IsOpen());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(30, 30), QPointF(30, 30), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(30, 30), QPointF(30, 30), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&Miniature(), &press);
    QApplication::sendEvent(&Miniature(), &release);
    EXPECT_TRUE(Controller().IsOpen());
    EXPECT_TRUE(form->Work().settings.unitViewOpen);
    UnitView().close();
    EXPECT_FALSE(Controller().IsOpen());
    EXPECT_FALSE(form->Work().settings.unitViewOpen);

    form->show();
    form->activateWindow();
    QApplication::processEvents();
    if (QApplication::activeWindow() != form.get())
        GTEST_SKIP() << "this platform activates no window";
    QTest::keyClick(form.get(), Qt::Key_U, Qt::ControlModifier);
    EXPECT_TRUE(Controller().IsOpen());
}

TEST_F(UnitViewWiring, TheViewFollowsTheSliderAndEveryPlaybackTick)
{
    SetMode(WorkMode::Movie);
    AddFrames(4);
    Controller().Open();
    EXPECT_EQ(UnitView().Drawn().pixel(0, 0), StripeColour(0));
    Slider(*form, "tbOutPre")->setValue(3);
    EXPECT_EQ(UnitView().Frame(), Stripes(256, 64, 2));
    EXPECT_EQ(UnitView().Drawn().pixel(0, 0), StripeColour(2));
    EXPECT_EQ(UnitView().Drawn().pixel(2, 2), kGap);  // dots at 3x: a gap column and row per dot
    EXPECT_EQ(Miniature().Frame(), Stripes(256, 64, 2));

    Slider(*form, "tbOutPre")->setValue(1);
    form->Parts().player.Play();
    for (int k = 1; k < 4; ++k) {
        form->Parts().player.Tick();
        EXPECT_EQ(UnitView().Frame(), Stripes(256, 64, k)) << k;
        EXPECT_EQ(Miniature().Frame(), Stripes(256, 64, k)) << k;
    }
    form->Parts().player.Stop();
    EXPECT_EQ(UnitView().Frame(), Stripes(256, 64, 3));

    Button(*form, "abbOutPreClr")->click();
    EXPECT_TRUE(UnitView().Frame().isNull());
    EXPECT_TRUE(Miniature().Frame().isNull());
}

TEST_F(UnitViewWiring, OnTheEffectTabTheViewShowsTheEffectPreview)
{
    SetMode(WorkMode::Movie);
    AddFrames(3);
    Controller().Open();
    form->Parts().pages.Select(SelectedTabIndex::Effect);
    QComboBox* effects = Combo(*form, "cbEffect");
    ASSERT_GT(effects->count(), 4);
    effects->setCurrentIndex(4);  // invert
    const QImage reducedPreview = View(*form, "LeadEfMono")->Picture().convertToFormat(QImage::Format_RGB888);
    ASSERT_FALSE(reducedPreview.isNull());
    EXPECT_EQ(UnitView().Frame().convertToFormat(QImage::Format_RGB888), reducedPreview);
    EXPECT_NE(UnitView().Frame().convertToFormat(QImage::Format_RGB888), Stripes(256, 64, 0));
    // The miniature stays with the output frame.
    EXPECT_EQ(Miniature().Frame(), Stripes(256, 64, 0));

    // Playback on the effect tab: each tick's preview. When it ends, the text
    // page redraws its preview too; the view stays with the effect's.
    form->Parts().player.Play();
    form->Parts().player.Tick();
    const QImage tickPreview = View(*form, "LeadEfMono")->Picture().convertToFormat(QImage::Format_RGB888);
    EXPECT_EQ(UnitView().Frame().convertToFormat(QImage::Format_RGB888), tickPreview);
    EXPECT_NE(tickPreview, reducedPreview);
    form->Parts().player.Stop();
    EXPECT_EQ(UnitView().Frame().convertToFormat(QImage::Format_RGB888),
              View(*form, "LeadEfMono")->Picture().convertToFormat(QImage::Format_RGB888));

    form->Parts().pages.Select(SelectedTabIndex::Source);
    EXPECT_EQ(UnitView().Frame(), Stripes(256, 64, 1));
}

TEST_F(UnitViewWiring, OnTheTextTabTheViewShowsTheTextOverTheFrame)
{
    SetMode(WorkMode::Movie);
    AddFrames(2);
    Controller().Open();
    form->Parts().pages.Select(SelectedTabIndex::Text);
    const QImage frame = Stripes(256, 64, 0);
    Memo(*form, "Memo1")->setPlainText(QStringLiteral("WWW"));
    const QImage withText = UnitView().Frame().convertToFormat(QImage::Format_RGB888);
    ASSERT_EQ(withText.size(), frame.size());
    EXPECT_NE(withText, frame);
    // With the text gone the view must match the frame to the pixel, so nothing of the old text
    // may stay behind.
    Memo(*form, "Memo1")->setPlainText(QString());
    EXPECT_EQ(UnitView().Frame().convertToFormat(QImage::Format_RGB888), frame);
    // The next frame, with the text again.
    Memo(*form, "Memo1")->setPlainText(QStringLiteral("WWW"));
    Slider(*form, "tbOutPre")->setValue(2);
    // Together the two checks show text over the second frame: unlike that frame alone, and unlike
    // the first frame with its text.
    EXPECT_NE(UnitView().Frame().convertToFormat(QImage::Format_RGB888), Stripes(256, 64, 1));
    EXPECT_NE(UnitView().Frame().convertToFormat(QImage::Format_RGB888), withText);
    form->Parts().pages.Select(SelectedTabIndex::Source);
    EXPECT_EQ(UnitView().Frame(), Stripes(256, 64, 1));
}

TEST_F(UnitViewWiring, OpenPlaceScaleAndDotsSurviveTheSettingsFile)
{
    Controller().Open();
    UnitView().SetScale(2);
    UnitView().SetDots(false);
    const QRect place(30, 200, 700, 300);
    UnitView().SetPlacement(place);
    ASSERT_EQ(UnitView().Placement(), place);
    const Settings& kept = form->Work().settings;
    EXPECT_TRUE(kept.unitViewOpen);
    EXPECT_EQ(QRect(kept.unitViewLeft, kept.unitViewTop, kept.unitViewWidth, kept.unitViewHeight), place);

    QTemporaryDir dir;
    const QString ini = dir.filePath("Frameloom.INI");
    ASSERT_TRUE(SaveSettings(ini, kept));
    ScriptedWindow next;
    next.form->Work().settings = LoadSettings(ini);
    UnitViewController& again = next.form->Parts().unitView;
    again.RestoreFromSettings();
    EXPECT_FALSE(again.IsOpen());  // until the window is shown
    next.form->show();
    EXPECT_TRUE(again.IsOpen());
    EXPECT_EQ(again.View().Scale(), 2);
    EXPECT_FALSE(again.View().Dots());
    EXPECT_EQ(again.View().Placement(), place);

    // Closed by the user: it stays closed at the next start.
    again.View().close();
    ASSERT_TRUE(SaveSettings(ini, next.form->Work().settings));
    EXPECT_FALSE(LoadSettings(ini).unitViewOpen);
    EXPECT_EQ(LoadSettings(ini).unitViewScale, 2);
}

// Where the window system places windows itself (Wayland), the view takes
// its kept size and leaves its place to the window system: it is not moved
// (neither to the kept place nor under the window), and the place kept from
// an earlier session is not overwritten by one the view never knew.
TEST_F(UnitViewWiring, AWindowSystemThatPlacesWindowsItselfGetsOnlyTheSize)
{
    SetWindowPlacementOverride(false);
    ScriptedWindow next;
    Settings& kept = next.form->Work().settings;
    kept.unitViewLeft = 30;
    kept.unitViewTop = 200;
    kept.unitViewWidth = 700;
    kept.unitViewHeight = 300;
    kept.unitViewOpen = true;
    UnitViewController& unit = next.form->Parts().unitView;
    unit.RestoreFromSettings();
    next.form->move(400, 100);
    next.form->show();
    ASSERT_TRUE(unit.IsOpen());
    EXPECT_EQ(unit.View().size(), QSize(700, 300));
    EXPECT_EQ(unit.View().pos(), QPoint(0, 0)) << "left where the window system puts it";
    unit.View().move(5, 6);  // what Qt would believe without knowing
    unit.View().resize(640, 280);
    SetWindowPlacementOverride(std::nullopt);
    EXPECT_EQ(QRect(kept.unitViewLeft, kept.unitViewTop, kept.unitViewWidth, kept.unitViewHeight),
              QRect(30, 200, 640, 280));

    // Without a kept size it is not put under the window either.
    SetWindowPlacementOverride(false);
    ScriptedWindow fresh;
    fresh.form->move(400, 100);
    fresh.form->show();
    fresh.form->Parts().unitView.Open();
    SetWindowPlacementOverride(std::nullopt);
    EXPECT_EQ(fresh.form->Parts().unitView.View().pos(), QPoint(0, 0));
}

TEST_F(UnitViewWiring, DamagedUnitViewSettingsAreBroughtIntoBounds)
{
    const QRect screens = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* what;
        int scale, left, top, width, height;
        int expectedScale;
    };
    // Scales end up between 1 and 8. In the last case left + width is 2147483642 + 2147483647 =
    // 4294967289, about twice what an int can hold, so the placement has to be bounded without
    // such a sum overflowing.
    const Case cases[] = {
        {"scale too large", 99, 10, 10, 600, 300, 8},
        {"scale below one", -3, 10, 10, 600, 300, 1},
        {"huge window", 3, 0, 0, INT_MAX, INT_MAX, 3},
        {"far off every screen", 3, INT_MIN, INT_MAX, 500, 300, 3},
        {"near the int limits", 3, INT_MAX - 5, INT_MAX - 5, INT_MAX, INT_MAX, 3},
    };
    for (const Case& c : cases) {
        ScriptedWindow window;
        Settings& s = window.form->Work().settings;
        s.unitViewOpen = true;
        s.unitViewScale = c.scale;
        s.unitViewLeft = c.left;
        s.unitViewTop = c.top;
        s.unitViewWidth = c.width;
        s.unitViewHeight = c.height;
        UnitViewController& unit = window.form->Parts().unitView;
        unit.RestoreFromSettings();
        window.form->show();
        ASSERT_TRUE(unit.IsOpen()) << c.what;
        EXPECT_EQ(unit.View().Scale(), c.expectedScale) << c.what;
        // The corrected scale is also written back, so a damaged value is not saved again.
        EXPECT_EQ(s.unitViewScale, c.expectedScale) << c.what;
        const QRect place = unit.View().Placement();
        EXPECT_TRUE(screens.intersects(place)) << c.what;
        // No larger than the screen, unless the picture itself needs more.
        const QSize fit = unit.View().sizeHint();
        EXPECT_LE(place.width(), std::max(screens.width(), fit.width())) << c.what;
        EXPECT_LE(place.height(), std::max(screens.height(), fit.height())) << c.what;
    }
}

// Adds a temporary folder for the written files, removed with the fixture. Tests queue a path as
// the user's answer, trigger a save action and read the file back with the ffmpeg program.
class UnitViewSave : public UnitViewWiring {
protected:
    void SetUp() override
    {
        UnitViewWiring::SetUp();
        // A fatal failure here ends SetUp() and keeps the test body from running without a folder.
        ASSERT_TRUE(dir_.isValid());
        SetMode(WorkMode::Movie);
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

TEST_F(UnitViewSave, EachFormatIsWrittenAsTheViewDrawsAndReadBackByFfmpeg)
{
    AddFrames(4);
    UnitView().SetScale(2);
    UnitView().SetDots(false);
    struct Case {
        AnimationFormat format;
        const char* answer;  // what the user typed
        const char* written;
        bool exactColours;
    };
    const Case cases[] = {
        {AnimationFormat::Gif, "a.gif", "a.gif", true},
        {AnimationFormat::Apng, "b.APNG", "b.APNG", true},
        {AnimationFormat::Mp4, "c", "c.mp4", false},  // the format's ending added
    };
    for (const Case& c : cases) {
        seam->QueueSaveFile(Path(c.answer));
        UnitView().SaveAction(c.format)->trigger();
        const FileDialogRequest* asked = seam->Last<FileDialogRequest>(ModalKind::SaveFile);
        ASSERT_NE(asked, nullptr);
        const QString suffix = QString::fromLatin1(AnimationExtension(c.format)).mid(1);
        EXPECT_EQ(asked->defaultSuffix, suffix);
        EXPECT_TRUE(asked->filter.contains("*." + suffix)) << asked->filter.toStdString();
        EXPECT_TRUE(asked->overwritePrompt);
        EXPECT_TRUE(Messages().isEmpty()) << Messages().join('\n').toStdString();

        const std::vector<QImage> frames = FfmpegFrames(Path(c.written), QSize(512, 128));
        ASSERT_EQ(frames.size(), 4u) << c.written;
        for (int k = 0; k < 4 && c.exactColours; ++k) {
            const QImage frame = Stripes(256, 64, k);
            for (int y = 0; y < 128; ++y)
                for (int x = 0; x < 512; ++x)
                    ASSERT_EQ(frames[std::size_t(k)].pixel(x, y), frame.pixel(x / 2, y / 2))
                        << c.written << " frame " << k << " at " << x << "," << y;
        }
    }
    EXPECT_FALSE(QFileInfo::exists(Path("c")));
}

TEST_F(UnitViewSave, BeforeAnApplyTheFramesAreSavedAsTheUnitShowsThemOnceSavedAGifToo)
{
    // 24-bit frames of thousands of colours, as Create makes them.
    for (unsigned k = 0; k < 3; ++k)
        Insert(Noise(256, 64, 60 + k));
    UnitView().SetScale(1);
    UnitView().SetDots(false);
    const QString gif = Path("noise.gif");
    seam->QueueSaveFile(gif);
    UnitView().SaveAction(AnimationFormat::Gif)->trigger();
    ASSERT_TRUE(Messages().isEmpty()) << Messages().join('\n').toStdString();
    EXPECT_EQ(form->Parts().status.MessageText(), SavedText(form->Work().catalog, gif, 3, QFileInfo(gif).size()));

    // What a save of the same frames holds, as the unit shows it.
    ImagingEngine large, small;
    for (int i = 0; i < 3; ++i)
        large.InsertBitmapListItem(-1, form->Work().outputSequences.Current().EditedFrame(i));
    ASSERT_EQ(WritePanelFile(Path("same.qpa"), large, small, nullptr), PanelFileStatus::Ok);
    const PanelFileContents saved = ReadPanelContents(Path("same.qpa"));
    ASSERT_EQ(saved.result, PanelFileStatus::Ok);
    ASSERT_EQ(saved.runs.size(), 1u);
    ASSERT_EQ(saved.runs[0].pictures.size(), 3u);
    const std::vector<QImage> frames = FfmpegFrames(gif, QSize(256, 64));
    ASSERT_EQ(frames.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        const QImage unit = saved.runs[0].pictures[std::size_t(k)].convertToFormat(QImage::Format_RGB888);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 256; ++x)
                ASSERT_EQ(frames[std::size_t(k)].pixel(x, y), unit.pixel(x, y))
                    << "frame " << k << " at " << x << "," << y;
    }
    // The sequence itself is left as it was.
    EXPECT_EQ(form->Work().outputSequences.Current().EditedFrame(0).format(), QImage::Format_RGB888);
}

TEST_F(UnitViewSave, AGifOfPaletteFramesHoldsTheUnitColoursOfTheirEntries)
{
    // Entries with low bits the unit drops: the file has the colours the unit shows.
    Insert(PaletteFrame(256, 64));
    Insert(PaletteFrame(256, 64));
    // At one pixel per dot no gap is expected, so each pixel can be compared with a unit colour
    // though the dots are not switched off.
    UnitView().SetScale(1);
    seam->QueueSaveFile(Path("entries.gif"));
    UnitView().SaveAction(AnimationFormat::Gif)->trigger();
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('\n').toStdString();
    const std::vector<QImage> frames = FfmpegFrames(Path("entries.gif"), QSize(256, 64));
    // The two frames are equal, so the count also shows that they were not merged into one.
    ASSERT_EQ(frames.size(), 2u);
    for (const QImage& frame : frames)
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 256; ++x)
                ASSERT_EQ(frame.pixel(x, y), PaletteFrameUnitColour(x, y)) << x << "," << y;
}

TEST_F(UnitViewSave, DotsAtTheViewsScaleWithTheirGaps)
{
    AddFrames(2);
    UnitView().SetScale(3);
    seam->QueueSaveFile(Path("dots.gif"));
    UnitView().SaveAction(AnimationFormat::Gif)->trigger();
    const std::vector<QImage> frames = FfmpegFrames(Path("dots.gif"), QSize(768, 192));
    ASSERT_EQ(frames.size(), 2u);
    const QImage frame = Stripes(256, 64, 1);
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 768; ++x) {
            // Two lit pixels and then one gap, in both directions: x = 4 belongs to dot 1 and x =
            // 5 is its gap.
            const bool gap = x % 3 == 2 || y % 3 == 2;
            ASSERT_EQ(frames[1].pixel(x, y), gap ? kGap : frame.pixel(x / 3, y / 3)) << x << "," << y;
        }
}

TEST_F(UnitViewSave, AFailureIsReportedInWordsAndAnOldFileIsKept)
{
    AddFrames(2);
    // A folder where the file should be: refused, the folder untouched.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("taken.gif"));
    seam->QueueSaveFile(Path("taken.gif"));
    UnitView().SaveAction(AnimationFormat::Gif)->trigger();
    const MessageRequest* box = seam->LastMessage();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->icon, MessageIcon::Error);
    EXPECT_TRUE(box->text.contains("taken.gif")) << box->text.toStdString();
    EXPECT_TRUE(box->text.contains("not a regular file")) << box->text.toStdString();
    EXPECT_TRUE(QFileInfo(Path("taken.gif")).isDir());

    // A name that gets the ending added, where a file of that name exists:
    // replaced only when the user agrees.
    {
        // The inner block closes the file, so the old bytes are on disk before the save looks at
        // it.
        QFile old(Path("keep.gif"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old bytes");
    }
    seam->QueueSaveFile(Path("keep"));
    // The dialog's own overwrite prompt concerns the name as typed, keep, so the question about
    // keep.gif is asked separately; here it is answered no.
    seam->QueueConfirm(false);
    UnitView().SaveAction(AnimationFormat::Gif)->trigger();
    ASSERT_NE(seam->LastConfirm(), nullptr);
    EXPECT_TRUE(seam->LastConfirm()->contains("keep.gif"));
    QFile kept(Path("keep.gif"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old bytes"));
}

TEST_F(UnitViewSave, NothingToSaveWithoutFrames)
{
    EXPECT_FALSE(UnitView().SaveEnabled());
    // Called past the disabled action: the controller itself must also refuse when there are no
    // frames, before it asks for a file name.
    Controller().SaveAnimation(AnimationFormat::Gif);
    EXPECT_EQ(seam->CountOf(ModalKind::SaveFile), 0);
    AddFrames(1);
    EXPECT_TRUE(UnitView().SaveEnabled());
    Button(*form, "abbOutPreClr")->click();
    EXPECT_FALSE(UnitView().SaveEnabled());
}

}  // namespace
}  // namespace frameloom::test
