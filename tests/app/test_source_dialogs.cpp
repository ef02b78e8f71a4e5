// The picture open dialog's preview and the insertion-position dialog.

#include "app/insert_position_dialog.h"
#include "app/open_picture_dialog.h"
#include "support/source_fixtures.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace frameloom::test {
namespace {

// The background of the preview square, seen wherever neither a picture nor the cross covers it.
QRgb Grey()
{
    return qRgb(128, 128, 128);
}

// The dialog is never run; the tests call its methods and read its widgets directly. Each test
// gets a new dialog and an empty folder.
class PreviewTest : public ::testing::Test {
protected:
    QString Picture(const char* name, int w, int h, const char* format = "PNG")
    {
        QImage picture(w, h, QImage::Format_RGB888);
        // One plain colour, clearly different from the grey background, so a single pixel tells
        // whether the picture covers that point.
        picture.fill(QColor(200, 30, 30));
        const QString file = dir.filePath(name);
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns one.
        EXPECT_TRUE(fixtures::WriteStill(file, picture, format));
        return file;
    }
    QTemporaryDir dir;
    OpenPictureDialog dialog;
};

TEST_F(PreviewTest, PanelSitsInTheRightColumnOfQtsOwnDialog)
{
    // A native dialog has no Qt layout to put the panel into, so the rest of this test depends on
    // this option.
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    ASSERT_NE(grid, nullptr);
    // indexOf gives -1 for a widget that is not in the grid, and getItemPosition needs a valid
    // index.
    const int at = grid->indexOf(dialog.previewPanel);
    ASSERT_GE(at, 0);
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(at, &row, &column, &rows, &columns);
    EXPECT_EQ(column, grid->columnCount() - 1);
    EXPECT_EQ(dialog.previewPanel->size(), QSize(140, 184));
    EXPECT_TRUE(dialog.previewCheck->isChecked());
    EXPECT_TRUE(dialog.previewLabel->text().isEmpty());
}

TEST_F(PreviewTest, SmallPicturesAreCentredLargeOnesScaledIntoTheSquare)
{
    dialog.ShowPreviewOf(Picture("s.png", 64, 64));
    // The square is 128 pixels wide, so a 64 x 64 picture starts at (128 - 64) / 2 = 32 and ends
    // at 95. The pixels at 31 and 96 are the first ones outside it.
    QImage box = dialog.previewBox->Rendered();
    EXPECT_EQ(box.pixel(32, 32), qRgb(200, 30, 30));
    EXPECT_EQ(box.pixel(95, 95), qRgb(200, 30, 30));
    EXPECT_EQ(box.pixel(31, 31), Grey());
    EXPECT_EQ(box.pixel(96, 96), Grey());

    // A larger picture is fitted into 120 x 120 inside a margin of 4. 100 x 200 is scaled by 0.6
    // to 60 x 120 and covers x from 4 to 63 and y from 4 to 123.
    dialog.ShowPreviewOf(Picture("tall.png", 100, 200));
    box = dialog.previewBox->Rendered();
    EXPECT_EQ(box.pixel(4, 4), qRgb(200, 30, 30));
    EXPECT_EQ(box.pixel(63, 123), qRgb(200, 30, 30));
    EXPECT_EQ(box.pixel(64, 60), Grey()) << "60 × 120, anchored at the top left";

    dialog.previewCheck->setChecked(false);
    dialog.PreviewToggled();
    box = dialog.previewBox->Rendered();
    // The cross runs along the diagonal, so (10, 10) is on the line and (20, 10) beside it.
    EXPECT_EQ(box.pixel(10, 10), qRgb(0, 0, 0)) << "crossed square";
    EXPECT_EQ(box.pixel(20, 10), Grey());
    EXPECT_FALSE(dialog.PreviewPicture().isNull()) << "kept for when it is switched on again";
}

TEST_F(PreviewTest, MoviesShowTheirFirstFrameAndUnreadableFilesNothing)
{
    dialog.ShowPreviewOf(fixtures::SharedClip(fixtures::ClipCodec::Mpeg4));
    EXPECT_EQ(fixtures::ReadClipFrameIndex(dialog.PreviewPicture()), 0);

    dialog.ShowPreviewOf(Picture("photo.jpeg", 30, 30, "JPG"));
    EXPECT_EQ(dialog.PreviewPicture().size(), QSize(30, 30)) << "through the engine's loader";
    // Drawn into 120 x 60: decoded at the DCT scale that gives twice the
    // preview area on each side, 4/8.
    dialog.ShowPreviewOf(Picture("large.jpg", 1024, 512, "JPG"));
    EXPECT_EQ(dialog.PreviewPicture().size(), QSize(512, 256));

    const QString cut = Picture("cut.png", 50, 50);
    // Forty bytes hold the PNG signature and header, 33 bytes together, but no picture data, so
    // the size can be read and the picture cannot.
    ASSERT_TRUE(fixtures::TruncateFile(cut, 40));
    dialog.ShowPreviewOf(cut);
    EXPECT_TRUE(dialog.PreviewPicture().isNull());
    // The centre lies on the cross, which shows that the square is marked as having no picture.
    EXPECT_EQ(dialog.previewBox->Rendered().pixel(64, 64), qRgb(0, 0, 0));
}

TEST_F(PreviewTest, EveryClipKindShowsItsFirstFrame)
{
    struct Kind {
        const char* file;
        QStringList arguments;
    };
    // A phone's kind of clip (B-frames, the first frame shown not the first
    // stored), a web clip and an animation.
    const Kind kinds[] = {
        {"phone.MP4",
         {"-c:v", "libx264", "-preset", "veryfast", "-bf", "3", "-g", "12", "-crf", "12", "-pix_fmt", "yuv420p"}},
        {"web.webm", {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-crf", "20", "-b:v", "0"}},
        {"moving.gif", {"-c:v", "gif"}},
        {"moving.apng", {"-c:v", "apng", "-f", "apng"}},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.file);
        const QString clip = dir.filePath(kind.file);
        ASSERT_TRUE(fixtures::WriteClipWithFfmpeg(clip, 8, 25, 96, 64, kind.arguments));
        // At 10 x 10 this picture differs from the clips' 96 x 64, so a clip that fails to load
        // cannot pass with the previous clip's preview.
        dialog.ShowPreviewOf(Picture("between.png", 10, 10));  // the preview changes each time
        dialog.ShowPreviewOf(clip);
        EXPECT_EQ(dialog.PreviewPicture().size(), QSize(96, 64));
        EXPECT_EQ(fixtures::ReadClipFrameIndex(dialog.PreviewPicture()), 0);
    }
}

TEST_F(PreviewTest, ChoosingAFileInTheDialogPreviewsIt)
{
    const QString file = Picture("chosen.png", 48, 24);
    dialog.setDirectory(dir.path());
    // The folder is listed in the background; choose the file once it is there.
    for (int i = 0; i < 250 && dialog.PreviewPicture().isNull(); ++i) {
        dialog.selectFile(file);
        // The folder listing reaches the dialog through the event loop, which does not run by
        // itself in a test.
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    EXPECT_EQ(dialog.PreviewPicture().size(), QSize(48, 24));
}

TEST(InsertPositionDialogTest, AfterByDefaultBeforeWhenChosenCancelOtherwise)
{
    InsertPositionRequest request;
    request.frameCount = 12;
    request.caption = "Messages/0";
    request.beforeText = "Messages/2";
    InsertPositionDialog dialog(request);
    EXPECT_EQ(dialog.countLabel->text(), "12 Frames") << "a space between number and word";
    EXPECT_EQ(dialog.windowTitle(), "Messages/0");
    EXPECT_TRUE(dialog.afterButton->isChecked());
    // Cancel is the result until a button has been clicked, so closing the dialog by other means
    // inserts nothing.
    EXPECT_EQ(dialog.Result(), InsertPosition::Cancel) << "closed any other way";
    dialog.okButton->click();
    EXPECT_EQ(dialog.Result(), InsertPosition::After);
    // Choosing a position does not set the result by itself; the next click on OK takes it over.
    // Each click replaces the earlier result, so one dialog serves all three cases.
    dialog.beforeButton->setChecked(true);
    dialog.okButton->click();
    EXPECT_EQ(dialog.Result(), InsertPosition::Before);
    dialog.cancelButton->click();
    EXPECT_EQ(dialog.Result(), InsertPosition::Cancel);

    // A given countText takes the place of the text made from frameCount. A new dialog is built
    // because the label of the first one was set from the earlier request.
    request.countText = QStringLiteral("12 枚");
    EXPECT_EQ(InsertPositionDialog(request).countLabel->text(), QStringLiteral("12 枚"))
        << "the message file's wording";
}

}  // namespace
}  // namespace frameloom::test
