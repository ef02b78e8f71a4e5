/*
 * Checks how a source list maps one running frame number onto its items, decodes clips in blocks
 * of 100 frames and holds pictures for the current item alone. The list tests use a clip of 300
 * frames and stills of one frame each, and read BlockDecodes before and after a step to see
 * whether it cost a decode. The reader tests run an import's test load and then open the same
 * clip, and tell a reused reader from a new one by the work already in its counts.
 */
#include "source/import_rules.h"
#include "source/movie_frames.h"
#include "source/source_list.h"
#include "support/source_fixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

using fixtures::ClipCodec;
using fixtures::ReadClipFrameIndex;

class SourceListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clip_ = fixtures::SharedClip(ClipCodec::Mpeg4);
        // A fatal failure in SetUp keeps the test body from running, so no test works on a still
        // that was not written.
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
            ASSERT_TRUE(fixtures::WriteStill(dir_.filePath(name), fixtures::TestPattern(20, 10), "JPG"));
    }
    QString Still(const char* name) const { return dir_.filePath(name); }

    // StartIndex of every item, in list order.
    static std::vector<int> Starts(SourceList& list)
    {
        std::vector<int> starts;
        for (int i = 0; i < list.ItemCount(); ++i)
            starts.push_back(list.Item(i).StartIndex);
        return starts;
    }

    QTemporaryDir dir_;
    QString clip_;
};

TEST_F(SourceListTest, BlocksDecodeOnlyWhenLeftOrReturnedTo)
{
    SourceList list;
    list.InsertAfter(clip_, 100);
    ASSERT_EQ(list.TotalFrames(), fixtures::kSharedClipFrames);
    // Inserting has already decoded the first block, so the counts below are measured from here.
    const int afterInsert = list.BlockDecodes();

    for (int g = 0; g < 100; ++g) {
        ImagingEngine* cache = list.SelectFrame(g);
        ASSERT_NE(cache, nullptr);
        ASSERT_EQ(ReadClipFrameIndex(cache->Bitmap()), g);
    }
    EXPECT_EQ(list.BlockDecodes(), afterInsert) << "stepping inside the block decodes nothing";

    list.SelectFrame(100);
    EXPECT_EQ(list.BlockDecodes(), afterInsert + 1);
    EXPECT_EQ(list.Current()->CacheBase, 100);
    EXPECT_EQ(ReadClipFrameIndex(list.Current()->Cache.Bitmap()), 100);
    // Going back one frame costs a decode again, since the block before was not kept when frame
    // 100 replaced it.
    list.SelectFrame(99);
    EXPECT_EQ(list.BlockDecodes(), afterInsert + 2);
    EXPECT_EQ(list.Current()->CacheBase, 0);
    EXPECT_EQ(ReadClipFrameIndex(list.Current()->Cache.Bitmap()), 99);
    // The list is replaced, not added to: still 100 pictures after three blocks were loaded.
    EXPECT_EQ(list.Current()->Cache.BitmapListCount(), 100);
    // Jumps from the first block over the second into the last one, whose final picture is the
    // clip's last frame.
    list.SelectFrame(299);
    EXPECT_EQ(list.Current()->Cache.BitmapListCount(), 100);
    EXPECT_EQ(ReadClipFrameIndex(list.Current()->Cache.Bitmap()), 299);
}

TEST_F(SourceListTest, OnlyTheCurrentItemHoldsFrames)
{
    SourceList list;
    list.InsertAfter(clip_, 100);
    list.InsertAfter(Still("a.jpg"), 50);
    // The inserted still has become the current item, so the clip has given up both its list and
    // its single picture.
    EXPECT_FALSE(list.Item(0).Cache.HasBitmapList());
    EXPECT_FALSE(list.Item(0).Cache.HasBitmap());
    EXPECT_TRUE(list.Item(1).Cache.HasBitmap());

    const int before = list.BlockDecodes();
    list.SelectFrame(5);
    EXPECT_EQ(list.BlockDecodes(), before + 1) << "switching items always decodes";
    EXPECT_FALSE(list.Item(1).Cache.HasBitmap());
    EXPECT_EQ(ReadClipFrameIndex(list.Current()->Cache.Bitmap()), 5);
}

TEST_F(SourceListTest, InsertBeforeAndAfterShiftStartIndexes)
{
    SourceList list;
    list.InsertAfter(Still("a.jpg"), 100);  // [a]
    list.InsertAfter(clip_, 100);           // [a clip]
    EXPECT_EQ(Starts(list), (std::vector<int>{0, 1}));
    EXPECT_EQ(list.CurrentIndex(), 1);

    list.SelectFrame(0);                    // Current a, the first item
    // An inserted item becomes the current one. With b in front, a moves from 0 to 1 and the clip
    // from 1 to 2.
    list.InsertBefore(Still("b.jpg"), 75);  // [b a clip]
    EXPECT_EQ(Starts(list), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(list.First()->FileName, Still("b.jpg"));
    EXPECT_EQ(list.Current()->Zoom, 75);
    EXPECT_EQ(list.CurrentIndex(), 0);

    list.SelectFrame(list.TotalFrames() - 1);  // Current clip, the last item
    const int oldTotal = list.TotalFrames();
    list.InsertAfter(Still("c.jpg"), 100);  // [b a clip c]
    EXPECT_EQ(list.Last()->StartIndex, oldTotal);
    EXPECT_EQ(list.TotalFrames(), oldTotal + 1);

    list.SelectFrame(1);           // Current a
    list.InsertAfter(clip_, 100);  // [b a clip clip c]
    // A start index is the sum of the frames before the item: b and a take one each, so the clips
    // start at 2 and 2 + 300 = 302, and c at 302 + 300 = 602.
    EXPECT_EQ(Starts(list), (std::vector<int>{0, 1, 2, 302, 602}));
    EXPECT_EQ(list.CurrentIndex(), 2);
    // These numbers are each a start index plus one (2 + 1, 302 + 1, 602 + 1), while 0 still gives
    // the first item.
    EXPECT_EQ(list.ItemAt(3), &list.Item(2));
    EXPECT_EQ(list.ItemAt(303), &list.Item(3));
    EXPECT_EQ(list.ItemAt(603), &list.Item(4));
    EXPECT_EQ(list.ItemAt(0), &list.Item(0));
}

TEST_F(SourceListTest, DeletingTheLastAndTheOnlyItem)
{
    SourceList list;
    list.InsertAfter(Still("a.jpg"), 100);
    list.InsertAfter(Still("b.jpg"), 100);
    list.InsertAfter(Still("c.jpg"), 100);
    // With no item after the deleted one, the item before it becomes current and is decoded at
    // once.
    list.DeleteCurrent();  // c, the last
    EXPECT_EQ(list.CurrentFileName(), Still("b.jpg"));
    EXPECT_TRUE(list.Current()->Cache.HasBitmap());
    list.SelectFrame(0);
    list.DeleteCurrent();  // a, the first: b follows on
    EXPECT_EQ(list.CurrentFileName(), Still("b.jpg"));
    // Deleting a pulls b back from 1 to 0.
    EXPECT_EQ(list.Current()->StartIndex, 0);
    EXPECT_EQ(list.TotalFrames(), 1);
    list.DeleteCurrent();
    EXPECT_EQ(list.TotalFrames(), 0);
    EXPECT_EQ(list.Current(), nullptr);
    EXPECT_EQ(list.ItemAt(1), nullptr);
    list.DeleteCurrent();  // nothing left: no effect
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(SourceListTest, SelectingPastTheEndChangesNothing)
{
    SourceList list;
    list.InsertAfter(Still("a.jpg"), 100);
    list.InsertAfter(Still("b.jpg"), 100);
    list.SelectFrame(0);
    const int decodes = list.BlockDecodes();
    // Two stills give frames 0 and 1, so 2 is one too far. The call returns the current item's
    // cache, not null, so a caller can't tell from the pointer that nothing was selected.
    ImagingEngine* cache = list.SelectFrame(list.TotalFrames());
    EXPECT_EQ(cache, &list.Item(0).Cache);
    EXPECT_EQ(list.CurrentIndex(), 0);
    EXPECT_EQ(list.BlockDecodes(), decodes);
}

TEST_F(SourceListTest, UnreadableItemIsNeverSelected)
{
    SourceList list;
    list.InsertAfter(Still("a.jpg"), 100);
    list.InsertAfter(dir_.filePath("missing.avi"), 100);
    // The missing file still gets an item and becomes current. With no frames it adds nothing to
    // the total, so no frame number leads to it.
    EXPECT_EQ(list.Current()->Frames, 0);
    EXPECT_EQ(list.TotalFrames(), 1);
    EXPECT_FALSE(list.LoadBlock(*list.Current(), 0, true));
    list.SelectFrame(0);
    EXPECT_EQ(list.CurrentFileName(), Still("a.jpg"));
}

// The command line's order: the import's test load of a clip, then the list
// takes the clip up and reads its first frame.
struct TestLoadThenList {
    explicit TestLoadThenList(const QString& clip)
    {
        ImagingEngine work;
        loaded = TestLoadSource(work, clip, SystemImportClock());
        // This must come before the insert: a block decoded on insert would add to afterInsert,
        // which is to show just the work the reader brings along.
        list.SetDecodeOnInsert(false);
        list.InsertAfter(clip, 100);
        afterInsert = list.Current()->Movie->Counts();
        list.VisitFrames({0}, [this](int, const ImagingEngine& frame) { first = ReadClipFrameIndex(frame.Bitmap()); });
        afterRead = list.Current()->Movie->Counts();
    }
    // No step gives -1, so a value left at -1 means the step never delivered a result.
    int loaded = -1;
    SourceList list;
    MovieReadCounts afterInsert;
    MovieReadCounts afterRead;
    int first = -1;
};

TEST(ReusedMovieReaders, ATestLoadedClipIsOpenedAndItsFirstFrameDecodedOnce)
{
    const QString& clip = fixtures::SharedClip(ClipCodec::Mpeg4);
    {
        // The reuse object has to exist before the test load, which leaves its reader behind for
        // the list to take up.
        const ReuseMovieReaders reuse;
        const TestLoadThenList run(clip);
        ASSERT_EQ(run.loaded, 0);
        EXPECT_EQ(run.afterInsert.converted, 1) << "the list took up the test load's reader";
        EXPECT_EQ(run.first, 0);
        EXPECT_EQ(run.afterRead.decoded, run.afterInsert.decoded) << "frame 1 is not decoded again";
        EXPECT_EQ(run.afterRead.converted, 1);
    }
    // Without one, and after the last one ended, every open is a new reader.
    const TestLoadThenList plain(clip);
    // A new reader starts with empty counts; the one conversion afterwards is its own read of
    // frame 0.
    EXPECT_EQ(plain.afterInsert.decoded, 0);
    EXPECT_EQ(plain.first, 0);
    EXPECT_EQ(plain.afterRead.converted, 1);
}

TEST(ReusedMovieReaders, TheKeptReaderClosesWithTheLastOneThatEnds)
{
    const QString& clip = fixtures::SharedClip(ClipCodec::Mpeg4);
    {
        const ReuseMovieReaders outer;
        {
            const ReuseMovieReaders inner;
            ImagingEngine work;
            ASSERT_EQ(TestLoadSource(work, clip, SystemImportClock()), 0);
        }
        // The inner object has ended, but the outer one still lives, so this open gets the reader
        // with the test load's work in its counts.
        const OpenedMovie kept = OpenMovie(clip);
        ASSERT_TRUE(kept.reader);
        EXPECT_GT(kept.reader->Counts().decoded, 0) << "kept while one still lives";
    }
    const OpenedMovie after = OpenMovie(clip);
    ASSERT_TRUE(after.reader);
    EXPECT_EQ(after.reader->Counts().decoded, 0);
}

TEST(ReusedMovieReaders, AFileWrittenAnewIsOpenedAnew)
{
    // The clip is overwritten below, so it can't be the shared one. Declared first, the directory
    // is removed last, after the list and the reuse object have gone.
    QTemporaryDir dir;
    const QString clip = dir.filePath("clip.avi");
    ASSERT_TRUE(fixtures::WriteClip(clip, ClipCodec::Mjpeg, 20, 15, 160, 96));
    const ReuseMovieReaders reuse;
    ImagingEngine work;
    ASSERT_EQ(TestLoadSource(work, clip, SystemImportClock()), 0);
    ASSERT_TRUE(fixtures::WriteClip(clip, ClipCodec::Mjpeg, 35, 15, 160, 96));
    SourceList list;
    list.SetDecodeOnInsert(false);
    list.InsertAfter(clip, 100);
    // The path is the same, but the contents decide: the old reader would report 20 frames and the
    // work of the test load.
    EXPECT_EQ(list.TotalFrames(), 35);
    EXPECT_EQ(list.Current()->Movie->Counts().decoded, 0);
}

}  // namespace
}  // namespace frameloom
