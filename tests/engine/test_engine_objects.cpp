// Object and list semantics, creation limits.

#include "engine/imaging_engine.h"
#include "engine_test_pictures.h"

#include <gtest/gtest.h>

using namespace frameloom;
using namespace frameloom::testing;

namespace {

// Checks which picture an ImagingEngine holds, alone or as the current item of a list, and that
// pictures are copied on the way in. Small flat pictures carry a number in their red channel, so a
// whole list can be compared as a vector of numbers. ListOf builds such a list by appending, which
// leaves its last item current; tests that need another item select it first. The remaining tests
// cover creation limits and the drawing surface.
QImage Tagged(int tag)
{
    return Flat(4, 3, qRgb(tag, 0, 0));
}
// Reads the top-left pixel alone, which is enough because Fill and Tagged give the whole picture
// one colour.
int TagOf(const QImage& p)
{
    return qRed(p.pixel(0, 0));
}

ImagingEngine ListOf(std::initializer_list<int> tags)
{
    ImagingEngine e;
    for (int t : tags)
        e.InsertBitmapListItem(-1, Tagged(t));
    return e;
}

// Reads items by index without selecting them, so a test can still check the current index
// afterwards.
std::vector<int> Tags(const ImagingEngine& e)
{
    std::vector<int> tags;
    for (int i = 0; i < e.BitmapListCount(); ++i)
        tags.push_back(TagOf(e.BitmapListItem(i)));
    return tags;
}

}  // namespace

TEST(EngineObjects, NewObjectHoldsNothing)
{
    ImagingEngine e;
    EXPECT_FALSE(e.HasBitmap());
    EXPECT_FALSE(e.HasBitmapList());
    EXPECT_EQ(e.BitmapBits(), 0);
    EXPECT_EQ(e.BitmapWidth(), 0);
    EXPECT_EQ(e.BitmapListCount(), 0);
    // Plain 0 also has zero alpha, so it differs from black, which qRgb makes opaque (0xFF000000).
    EXPECT_EQ(e.Pixel(0, 0), 0u);
    EXPECT_NE(e.Fill(qRgb(1, 2, 3)), kEngineOk);
    EXPECT_TRUE(e.GetDIB().isEmpty());
}

TEST(EngineObjects, SetBitmapCopiesAndConverts)
{
    // Starting from a 32-bit format makes SetBitmap convert, so the format check below proves more
    // than a plain copy would.
    QImage source = Flat(5, 4, qRgb(10, 20, 30)).convertToFormat(QImage::Format_ARGB32);
    ImagingEngine e;
    e.SetBitmap(source);
    source.fill(Qt::white);  // the engine holds its own copy
    EXPECT_EQ(e.BitmapBits(), 24);
    EXPECT_EQ(e.Bitmap().format(), QImage::Format_RGB888);
    EXPECT_EQ(e.Pixel(2, 2), qRgb(10, 20, 30));
    EXPECT_EQ(e.SrcWidth(), 5);
    EXPECT_EQ(e.SrcHeight(), 4);

    // Copying an engine must copy the picture too: filling the copy black leaves the original's
    // pixel alone.
    ImagingEngine copy = e;
    EXPECT_EQ(copy.Fill(qRgb(0, 0, 0)), kEngineOk);
    EXPECT_EQ(e.Pixel(2, 2), qRgb(10, 20, 30));
}

TEST(EngineObjects, InsertAppendsCopiesAndMakesThemCurrent)
{
    ImagingEngine e = ListOf({1, 2, 3});
    EXPECT_TRUE(e.HasBitmapList());
    EXPECT_EQ(Tags(e), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(e.BitmapListIndex(), 2);
    EXPECT_EQ(TagOf(e.Bitmap()), 3);

    // Inserting at 1 pushes the old item 1 and those after it back by one, and the new item
    // becomes current there.
    e.InsertBitmapListItem(1, Tagged(9));
    EXPECT_EQ(Tags(e), (std::vector<int>{1, 9, 2, 3}));
    EXPECT_EQ(e.BitmapListIndex(), 1);
    e.InsertBitmapListItem(99, Tagged(8));  // past the end appends
    EXPECT_EQ(Tags(e), (std::vector<int>{1, 9, 2, 3, 8}));
}

TEST(EngineObjects, InsertingCurrentPictureOfAnotherObjectCopiesIt)
{
    ImagingEngine work = EngineWith(Tagged(5));
    ImagingEngine target;
    target.InsertBitmapListItem(-1, work.Bitmap());
    // Fill changes the picture of work after the insertion, so a shared buffer would show 77 in
    // target instead of 5.
    EXPECT_EQ(work.Fill(qRgb(77, 0, 0)), kEngineOk);
    EXPECT_EQ(TagOf(target.Bitmap()), 5);
}

TEST(EngineObjects, OperationsChangeTheCurrentItemOnly)
{
    ImagingEngine e = ListOf({1, 2, 3});
    e.SetBitmapListIndex(1);
    EXPECT_EQ(e.Fill(qRgb(50, 0, 0)), kEngineOk);
    EXPECT_EQ(Tags(e), (std::vector<int>{1, 50, 3}));
    // With a list present, SetBitmap replaces the current item and keeps the others and the index.
    e.SetBitmap(Tagged(60));
    EXPECT_EQ(Tags(e), (std::vector<int>{1, 60, 3}));
}

TEST(EngineObjects, FreeingInAListRemovesTheCurrentItem)
{
    struct Case {
        int current;
        std::vector<int> left;
        int newIndex;
    };
    const Case cases[] = {
        {0, {2, 3}, 0}, {1, {1, 3}, 1}, {2, {1, 2}, 1},  // the new last one becomes current
    };
    // The index stays where it was, so the following item moves into it: freeing item 0 leaves 2
    // and 3 with 2 current. Freeing item 2 leaves two items, so the index drops to 1.
    for (const Case& c : cases) {
        ImagingEngine e = ListOf({1, 2, 3});
        e.SetBitmapListIndex(c.current);
        e.FreeBitmap();
        EXPECT_EQ(Tags(e), c.left) << "current " << c.current;
        EXPECT_EQ(e.BitmapListIndex(), c.newIndex);
        EXPECT_TRUE(e.HasBitmapList());
    }
    // An emptied list still counts as a list, unlike after ClearBitmapList, so the next SetBitmap
    // adds an item to it.
    ImagingEngine e = ListOf({1});
    e.FreeBitmap();
    EXPECT_TRUE(e.HasBitmapList());
    EXPECT_EQ(e.BitmapListCount(), 0);
    EXPECT_FALSE(e.HasBitmap());
    e.FreeBitmap();          // nothing left: harmless
    e.SetBitmap(Tagged(4));  // an empty list gets its first item
    EXPECT_EQ(Tags(e), (std::vector<int>{4}));
}

TEST(EngineObjects, SetBitmapListCopiesAndClearDropsAll)
{
    ImagingEngine a = ListOf({1, 2});
    a.SetBitmapDelay(0, 40);
    a.SetBitmapDelay(1, 70);
    // b starts with a single picture, which the copied list must replace. Delays travel with the
    // items.
    ImagingEngine b = EngineWith(Tagged(9));
    b.SetBitmapList(a);
    EXPECT_EQ(Tags(b), (std::vector<int>{1, 2}));
    EXPECT_EQ(b.BitmapDelay(1), 70);
    b.SetBitmapListIndex(0);
    EXPECT_EQ(b.Fill(qRgb(33, 0, 0)), kEngineOk);
    EXPECT_EQ(Tags(a), (std::vector<int>{1, 2}));  // independent copies

    b.ClearBitmapList();
    EXPECT_FALSE(b.HasBitmapList());
    EXPECT_FALSE(b.HasBitmap());
    b.SetBitmapList(ImagingEngine());  // a list-less source clears too
    EXPECT_FALSE(b.HasBitmapList());
}

TEST(EngineObjects, IndexAndDelaysStayInRange)
{
    ImagingEngine e = ListOf({1, 2, 3});
    // The index is clamped to the nearest valid item, whereas delays and items outside the list
    // are ignored or read as 0 or a null picture.
    e.SetBitmapListIndex(-5);
    EXPECT_EQ(e.BitmapListIndex(), 0);
    e.SetBitmapListIndex(10);
    EXPECT_EQ(e.BitmapListIndex(), 2);
    e.SetBitmapDelay(7, 100);  // out of range: ignored
    EXPECT_EQ(e.BitmapDelay(7), 0);
    EXPECT_EQ(e.BitmapDelay(-1), 0);
    EXPECT_TRUE(e.BitmapListItem(3).isNull());
}

TEST(EngineObjects, CreateBitmapMakesBlackPicturesOfBothDepths)
{
    ImagingEngine e;
    ASSERT_EQ(e.CreateBitmap(7, 3, 24), kEngineOk);
    EXPECT_EQ(e.BitmapBits(), 24);
    // The last pixel of the last row is read, so a picture made too small would show up.
    EXPECT_EQ(e.Pixel(6, 2), qRgb(0, 0, 0));
    ASSERT_EQ(e.CreateBitmap(2, 9, 8), kEngineOk);
    EXPECT_EQ(e.BitmapBits(), 8);
    EXPECT_EQ(e.BitmapWidth(), 2);
    EXPECT_EQ(e.BitmapHeight(), 9);
    EXPECT_EQ(e.Pixel(1, 8), qRgb(0, 0, 0));
}

TEST(EngineObjects, CreateBitmapRefusesBadSizesAndKeepsThePicture)
{
    struct Case {
        int w, h, bits, result;
    };
    // Sizes below one are bad arguments even when their magnitude is beyond the limit, as with
    // -100000. The largest int squared does not fit 32 bits, so it must not wrap into an
    // acceptable size.
    const Case cases[] = {
        {0, 10, 24, kEngineBadArgument},
        {10, 0, 24, kEngineBadArgument},
        {-1, 10, 24, kEngineBadArgument},
        {10, -100000, 8, kEngineBadArgument},
        {16385, 1, 24, kEngineTooLarge},
        {1, 16385, 8, kEngineTooLarge},
        {2147483647, 2147483647, 24, kEngineTooLarge},
        {10, 10, 16, kEngineBadArgument},
        {10, 10, 0, kEngineBadArgument},
    };
    for (const Case& c : cases) {
        ImagingEngine e = EngineWith(Tagged(7));
        EXPECT_EQ(e.CreateBitmap(c.w, c.h, c.bits), c.result) << c.w << "x" << c.h << "@" << c.bits;
        EXPECT_EQ(TagOf(e.Bitmap()), 7);
    }
    EXPECT_FALSE(IsAcceptablePictureSize(16384, 16385));
    // 32768 × 8192 is also exactly 256 Mi pixels, so the limit of 16384 on a side is what refuses
    // it.
    EXPECT_FALSE(IsAcceptablePictureSize(16384LL * 2, 8192));
    EXPECT_TRUE(IsAcceptablePictureSize(16384, 16384));  // exactly 256 Mi pixels
}

TEST(EngineObjects, DrawingSurfaceIs24BitCurrentPicture)
{
    ImagingEngine e;
    EXPECT_EQ(e.BitmapForDrawing(), nullptr);
    EXPECT_EQ(e.CreateBitmap(4, 4, 8), kEngineOk);
    // Asking for the surface turns the 8-bit picture into 24-bit in the engine itself. The pointer
    // refers to the engine's own picture, so the pixel set through it is visible to Pixel without
    // handing anything back.
    QImage* surface = e.BitmapForDrawing();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->format(), QImage::Format_RGB888);
    surface->setPixel(1, 1, qRgb(200, 100, 50));
    EXPECT_EQ(e.Pixel(1, 1), qRgb(200, 100, 50));
}
