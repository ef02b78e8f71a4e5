/*
 * Follows pictures from the sequences into the two work lists for saving, and from the work lists
 * back into the sequences on loading. The first work list belongs to the large sequence and the
 * second to the small one, and a LoadInsertion carries one position for each in the same order.
 * Loading takes three steps: find the insertion points, insert there, then turn the end positions
 * into the frame to show.
 */
#include "output/panel_load.h"
#include "output/panel_save.h"
#include "support/output_fixtures.h"

#include <gtest/gtest.h>

namespace frameloom {
namespace {

using test::Flat;
using test::Shade;

// Shades start at first, so frames of different fills can be told apart.
void Fill(OutputSequence& s, int n, int w, int first = 0)
{
    for (int i = 0; i < n; ++i)
        s.InsertFrame(-1, Flat(w, 64, Shade(first + i)));
}

TEST(CollectSaveLists, StillTakesCurrentFramesOthersTakeAll)
{
    OutputSequences seq;
    Fill(seq.Large(), 4, 256);
    seq.Large().SetCurrentIndex(2);
    ImagingEngine wk1, wk2;
    wk1.InsertBitmapListItem(-1, Flat(4, 4, Shade(99)));  // stale content is dropped

    // Still mode takes only the frame at index 2. The small sequence is empty and therefore leaves
    // the second list empty.
    CollectSaveLists(seq, WorkMode::Still, wk1, wk2);
    ASSERT_EQ(WorkListPictureCount(wk1), 1);
    EXPECT_EQ(WorkListPicture(wk1, 0).pixel(0, 0), Shade(2));
    EXPECT_EQ(WorkListPictureCount(wk2), 0);

    CollectSaveLists(seq, WorkMode::Movie, wk1, wk2);
    ASSERT_EQ(WorkListPictureCount(wk1), 4);
    EXPECT_EQ(WorkListPicture(wk1, 3).pixel(0, 0), Shade(3));
    // Reading all four frames must not move the sequence's own current index.
    EXPECT_EQ(seq.Large().CurrentIndex(), 2);
}

TEST(PicturesAsSaved, FramesOnOnePaletteStayOthersShareOneOfTheUnitsColours)
{
    // Already on one palette (as after an apply): exactly as they are.
    QImage indexed(256, 64, QImage::Format_Indexed8);
    // Neither colour has channels that are multiples of 8, so any conversion to the unit's colours
    // would change this table.
    indexed.setColorTable({qRgb(13, 200, 77), qRgb(255, 7, 129)});
    indexed.fill(1);
    OutputSequence applied;
    applied.InsertFrame(-1, indexed);
    applied.InsertFrame(-1, indexed);
    const std::vector<QImage> kept = PicturesAsSaved(applied);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1], indexed);

    // 24-bit frames and a mix: one palette of at most 235 of the unit's colours.
    OutputSequence created;
    created.InsertFrame(-1, test::Noise(256, 64, 5));
    created.InsertFrame(-1, indexed);
    created.InsertFrame(-1, Flat(256, 64, qRgb(250, 3, 3)));
    const std::vector<QImage> saved = PicturesAsSaved(created);
    ASSERT_EQ(saved.size(), 3u);
    for (const QImage& p : saved) {
        ASSERT_EQ(p.format(), QImage::Format_Indexed8);
        EXPECT_EQ(p.colorTable(), saved[0].colorTable());
    }
    EXPECT_LE(saved[0].colorCount(), 235);
    // The low three bits of each channel must be zero, which leaves multiples of 8: in the flat
    // frame 250 becomes 248 and 3 becomes 0.
    for (QRgb c : saved[0].colorTable())
        EXPECT_EQ((qRed(c) | qGreen(c) | qBlue(c)) & 7, 0) << std::hex << c;
    EXPECT_EQ(saved[2].pixel(10, 10), qRgb(248, 0, 0));                 // the nearest colour the unit shows
    EXPECT_EQ(created.EditedFrame(0).format(), QImage::Format_RGB888);  // the sequence is only read
    EXPECT_TRUE(PicturesAsSaved(OutputSequence()).empty());
}

TEST(CheckPairComplete, NamesTheMissingPicture)
{
    OutputSequences seq;
    EXPECT_EQ(CheckPairComplete(seq), PairCheck::LargeMissing);
    Fill(seq.Small(), 1, 64);
    EXPECT_EQ(CheckPairComplete(seq), PairCheck::LargeMissing);  // only the small one
    Fill(seq.Large(), 1, 256);
    EXPECT_EQ(CheckPairComplete(seq), PairCheck::Complete);
    seq.Small().Clear();
    EXPECT_EQ(CheckPairComplete(seq), PairCheck::SmallMissing);
}

TEST(LoadInsertion, AfterCurrentFrameThree)
{
    OutputSequences seq;
    Fill(seq.Large(), 5, 256);
    seq.UpdateFrameRange(WorkMode::Movie);
    seq.SetCurrentFrame(3);
    seq.ShowFrame();

    const LoadInsertion at = LoadInsertionPoints(seq, InsertPlace::After);
    // Slider frame 3 is list index 2, so After gives 3 and Before gives 2. The empty small
    // sequence gives 0 both times.
    EXPECT_EQ(at, (LoadInsertion{3, 0}));
    EXPECT_EQ(LoadInsertionPoints(seq, InsertPlace::Before), (LoadInsertion{2, 0}));

    ImagingEngine wk1, wk2;
    wk1.InsertBitmapListItem(-1, Flat(256, 64, Shade(20)));
    wk1.InsertBitmapListItem(-1, Flat(256, 64, Shade(21)));
    const LoadInsertion end = InsertLoadedPictures(seq, wk1, wk2, at);
    // Each position advances by the number of pictures inserted: 3 + 2 gives 5, and the small one
    // stays at 0.
    EXPECT_EQ(end, (LoadInsertion{5, 0}));
    ASSERT_EQ(seq.Large().Count(), 7);
    EXPECT_EQ(seq.Large().Base().BitmapListCount(), 7);
    EXPECT_EQ(seq.Large().EditedFrame(2).pixel(0, 0), Shade(2));
    EXPECT_EQ(seq.Large().EditedFrame(3).pixel(0, 0), Shade(20));
    EXPECT_EQ(seq.Large().BaseFrame(4).pixel(0, 0), Shade(21));
    // The old frame at index 3 has moved up by two, behind the loaded pictures.
    EXPECT_EQ(seq.Large().EditedFrame(5).pixel(0, 0), Shade(3));
    EXPECT_EQ(FrameAfterLoad(seq, end), 5);  // the last inserted picture, 1-based
}

TEST(LoadInsertion, EmptySequencesStartAtZero)
{
    OutputSequences seq;
    EXPECT_EQ(LoadInsertionPoints(seq, InsertPlace::After), (LoadInsertion{0, 0}));
    ImagingEngine wk1, wk2;
    // Set as the engine's single bitmap, without a list; it is still inserted as one picture.
    wk2.SetBitmap(Flat(64, 64, Shade(5)));  // a lone picture counts too
    const LoadInsertion end = InsertLoadedPictures(seq, wk1, wk2, {0, 0});
    EXPECT_EQ(end, (LoadInsertion{0, 1}));
    EXPECT_EQ(seq.Small().Count(), 1);
    EXPECT_EQ(FrameAfterLoad(seq, end), 1);
}

}  // namespace
}  // namespace frameloom
