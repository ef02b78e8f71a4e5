// Writing pictures as an animation in process: the GIF palette rules, read
// back with Qt's GIF reader.

#include "animation/unit_animation.h"

#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

std::vector<QImage> ReadGif(const QString& file)
{
    QImageReader reader(file, "gif");
    std::vector<QImage> frames;
    for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read())
        frames.push_back(frame.convertToFormat(QImage::Format_RGB32));
    return frames;
}

TEST(UnitAnimation, PicturesNotReducedMakeAGifOfTheirUnitColoursWhenTheyFit)
{
    QTemporaryDir dir;
    std::vector<QImage> pictures;
    for (int i = 0; i < 2; ++i) {
        QImage p(4, 2, QImage::Format_RGB888);
        p.fill(qRgb(255, 7, 130));
        p.setPixel(i, 1, qRgb(13, 200, 0));
        pictures.push_back(p);
    }
    AnimationRequest request;
    request.drawing = UnitDrawing{2, UnitLook::Dots};
    const QString out = dir.filePath("a.gif");
    QString reason;
    ASSERT_TRUE(WriteUnitAnimation(out, pictures, request, &reason)) << reason.toStdString();
    const std::vector<QImage> frames = ReadGif(out);
    ASSERT_EQ(frames.size(), 2u);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(frames[std::size_t(i)], DrawUnitFrame(pictures[std::size_t(i)], request.drawing)) << i;
    EXPECT_EQ(frames[0].pixel(2 * 0, 2 * 1), qRgb(8, 200, 0));

    // More colours than a GIF holds: refused, nothing written, the old file kept.
    QImage many(32, 16, QImage::Format_RGB888);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            many.setPixel(x, y, qRgb(x * 8, y * 8, 0));
    EXPECT_FALSE(WriteUnitAnimation(out, {many}, request, &reason));
    EXPECT_TRUE(reason.startsWith(out + ": more than 256 colours")) << reason.toStdString();
    EXPECT_EQ(ReadGif(out).size(), 2u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.gif"});
}

TEST(UnitAnimation, EntriesOfOneUnitColourAndAFullPaletteKeepEveryPixelsColour)
{
    // All 256 entries used, many of them shown in one colour by the unit
    // ((8, 247, 56) and (9, 246, 63) are both (8, 240, 56)); the gap needs an
    // entry of its own too.
    QImage p(16, 16, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table << qRgb(i, 255 - i, (i * 7) % 256);
    p.setColorTable(table);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            p.scanLine(y)[x] = uchar(y * 16 + x);
    QTemporaryDir dir;
    AnimationRequest request;
    request.drawing = UnitDrawing{3, UnitLook::Dots};
    QString reason;
    ASSERT_TRUE(WriteUnitAnimation(dir.filePath("all.gif"), {p}, request, &reason)) << reason.toStdString();
    const std::vector<QImage> frames = ReadGif(dir.filePath("all.gif"));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], DrawUnitFrame(p, request.drawing));

    // Every entry a colour of its own and all in use: the gaps take the entry
    // nearest the gap colour, the dots stay exact.
    QList<QRgb> distinct;
    for (int i = 0; i < 256; ++i)
        distinct << qRgb((i % 8) * 32, (i / 8 % 8) * 32, (i / 64) * 64);
    p.setColorTable(distinct);
    ASSERT_TRUE(WriteUnitAnimation(dir.filePath("full.gif"), {p}, request, &reason)) << reason.toStdString();
    const QImage full = ReadGif(dir.filePath("full.gif")).at(0);
    const QImage plain = DrawUnitFrame(p, UnitDrawing{3, UnitLook::Plain});
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            if (x % 3 == 2 || y % 3 == 2)
                EXPECT_EQ(full.pixel(x, y), qRgb(32, 32, 0)) << x << "," << y;  // first nearest to (20, 20, 20)
            else
                EXPECT_EQ(full.pixel(x, y), plain.pixel(x, y)) << x << "," << y;
        }
}

}  // namespace
}  // namespace frameloom
