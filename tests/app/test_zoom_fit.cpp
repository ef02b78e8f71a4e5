// The zoom list's "Fit": the whole picture in the viewer, chosen at the start
// for a picture larger than the viewer; the crop editor reads its number.

#include "support/source_fixtures.h"
#include "support/window_test.h"

#include <QComboBox>
#include <QFileInfo>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace frameloom::test {
namespace {

class ZoomFit : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        UseShippedZoomList();
        form->Parts().source.AddFitEntry("Fit");
        form->Parts().sourceCommands.SetImportClock(&clock);
        seam->ClearHistory();
    }
    QString Still(const char* name, int w, int h)
    {
        const QString file = dir.filePath(name);
        EXPECT_TRUE(fixtures::WriteStill(file, fixtures::TestPattern(w, h), "PNG"));
        return file;
    }
    void Import(const QStringList& files)
    {
        seam->QueueOpenFiles(files);
        Button(*form, "PictBtn")->click();
    }
    QComboBox* Zoom() { return Combo(*form, "cbScale"); }
    ViewerGeometry Geometry() { return form->Parts().viewer.Geometry(); }

    QTemporaryDir dir;
    FixedClock clock;
};

// At the fitting zoom the picture lies inside the area within its one-pixel
// bevel; one percent more and it does not.
void ExpectFits(const QSize& picture, int zoom, const ViewerGeometry& g)
{
    const int inside = g.PanelWidth - 2, insideDown = g.PanelHeight - 2;
    EXPECT_LE(picture.width() * zoom / 100, inside);
    EXPECT_LE(picture.height() * zoom / 100, insideDown);
    EXPECT_TRUE(picture.width() * (zoom + 1) / 100 > inside || picture.height() * (zoom + 1) / 100 > insideDown);
}

bool ScrollBarShown(const PictureView* view)
{
    for (const QScrollBar* bar : view->findChildren<QScrollBar*>())
        if (!bar->isHidden())
            return true;
    return false;
}

TEST_F(ZoomFit, FitIsTheLastEntryOnceAndTheLargestWholePercentThatFits)
{
    form->Parts().source.AddFitEntry("Fit");  // twice: still one entry
    ASSERT_EQ(Zoom()->count(), 6);
    EXPECT_EQ(Zoom()->itemText(5), "Fit");
    const ViewerGeometry g = Geometry();
    ASSERT_GT(g.PanelWidth, 0);
    for (const QSize& picture :
         {QSize(1600, 1000), QSize(1000, 1600), QSize(g.PanelWidth * 3, g.PanelHeight), QSize(50, 40), QSize(7, 3)}) {
        SCOPED_TRACE(std::to_string(picture.width()) + "x" + std::to_string(picture.height()));
        const int zoom = form->Parts().source.FitZoomFor(picture);
        if (zoom < 400)
            ExpectFits(picture, zoom, g);
        else
            EXPECT_EQ(zoom, 400);  // a tiny picture goes no further than the list's largest
    }
}

TEST_F(ZoomFit, APictureLargerThanTheViewerStartsFittedASmallOneAtTheListsZoom)
{
    const QString big = Still("big.png", 1200, 900);
    const QString small = Still("small.png", 40, 20);
    Import({small});
    ASSERT_TRUE(form->Parts().viewer.HasPicture());
    EXPECT_EQ(form->Work().sources.Item(0).Zoom, 100);
    EXPECT_EQ(Zoom()->currentText(), "100");

    seam->QueueInsertPosition(InsertPosition::After);
    seam->QueueOpenFiles({big});
    form->Parts().sourceCommands.Import(true);
    ASSERT_EQ(form->Work().sources.ItemCount(), 2);
    const int fit = form->Parts().source.FitZoomFor(QSize(1200, 900));
    EXPECT_EQ(form->Work().sources.Item(1).Zoom, fit);
    EXPECT_EQ(form->Work().sources.Item(0).Zoom, 100);
    EXPECT_EQ(Zoom()->currentText(), "Fit");
    EXPECT_EQ(form->Parts().source.SelectedZoom(), fit);
    EXPECT_EQ(form->Parts().source.ZoomText(), QString::number(fit));  // what the crop editor reads
    const ViewerGeometry g = Geometry();
    EXPECT_LE(g.DstWidth, g.PanelWidth);
    EXPECT_LE(g.DstHeight, g.PanelHeight);

    // Each picture shows at its own zoom, and the list says which.
    form->Parts().source.GoToFrame(1);
    EXPECT_EQ(Zoom()->currentText(), "100");
    EXPECT_EQ(Geometry().DstWidth, 40.0);
    form->Parts().source.GoToFrame(2);
    EXPECT_EQ(Zoom()->currentText(), "Fit");
    EXPECT_EQ(form->Parts().source.SelectedZoom(), fit);
}

TEST_F(ZoomFit, APictureAtFitShowsNoScrollBar)
{
    form->show();  // the view lays its scroll bars out as it is resized
    // 16:9 and 4:3 pictures, each larger than the viewer.
    for (const QSize& picture : {QSize(640, 360), QSize(1920, 1080), QSize(800, 600), QSize(461, 286)}) {
        SCOPED_TRACE(std::to_string(picture.width()) + "x" + std::to_string(picture.height()));
        Import({Still(QString("p%1x%2.png").arg(picture.width()).arg(picture.height()).toLatin1().constData(),
                      picture.width(), picture.height())});
        ASSERT_EQ(Zoom()->currentText(), "Fit");
        EXPECT_FALSE(ScrollBarShown(View(*form, "LeadIn")));
        ExpectFits(picture, form->Parts().source.SelectedZoom(), Geometry());
        form->Parts().sourceCommands.DeleteSource();
    }
}

TEST_F(ZoomFit, NearestZoomNeverLandsOnFitUnlessItIsThePicturesFittingZoom)
{
    Import({Still("big.png", 1200, 900)});
    const int fit = form->Parts().source.FitZoomFor(QSize(1200, 900));
    ASSERT_NE(fit, 25);
    form->Parts().source.SelectZoomNearest(10);  // below every entry: the smallest number
    EXPECT_EQ(Zoom()->currentText(), "25");
    form->Parts().source.SelectZoomNearest(100);
    EXPECT_EQ(Zoom()->currentText(), "100");
    form->Parts().source.SelectZoomNearest(fit);
    EXPECT_EQ(Zoom()->currentText(), "Fit");
    EXPECT_EQ(Geometry().DstWidth, 1200.0 * fit / 100);
}

}  // namespace
}  // namespace frameloom::test
