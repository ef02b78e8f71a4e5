// The reader reads only what a valid file can hold: no record past its
// kind's size limit (a file within the limit holds no more), and no record
// longer than any picture of its size needs. A small or sparse file of
// hostile lengths is refused before it costs memory.

#include "panelfile/chunk_codec.h"
#include "panelfile/panel_file_reader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
#include <zlib.h>

#include <unistd.h>

namespace frameloom {
namespace {

constexpr int kHeaderAndPalette = 4 + 512;
constexpr int kLargeFilteredRows = 64 * (1 + 256);

QByteArray Be32(std::uint32_t value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// A record of a large picture of index 0 everywhere, deflated by zlib at
// level, with its checksum.
QByteArray FlatRecord(int level)
{
    const QByteArray rows(kLargeFilteredRows, '\0');
    uLongf length = compressBound(uLong(rows.size()));
    QByteArray data(qsizetype(length), '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(data.data()), &length,
                        reinterpret_cast<const Bytef*>(rows.constData()), uLong(rows.size()), level),
              Z_OK);
    data.resize(qsizetype(length));
    const QByteArray typeAndData = QByteArray("IDAT") + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typeAndData.constData()), uInt(typeAndData.size()));
    return Be32(std::uint32_t(data.size())) + typeAndData + Be32(std::uint32_t(crc));
}

QByteArray File(const char* code, int count, const QByteArray& records)
{
    QByteArray bytes(code, 2);
    bytes.append(char(count >> 8)).append(char(count & 0xFF));
    bytes.append(QByteArray(512, '\0'));
    return bytes + records;
}

class ReaderBounds : public ::testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return path;
    }
    QTemporaryDir dir_;
};

// 65535 records of a few dozen bytes: 3 MB on disk, gigabytes as pictures.
// Only those within the 16384 bytes of a large still are read (a still with
// a count above 1 reads that many pictures; the animation's larger limit
// works alike, see the memory tests).
TEST_F(ReaderBounds, RecordsPastTheKindsLimitAreNotRead)
{
    const QByteArray record = FlatRecord(9);
    ASSERT_LT(record.size(), 64);
    QByteArray records;
    for (int i = 0; i < 65535; ++i)
        records += record;
    const QString path = Write("many.qpl", File("pl", 65535, records));
    const PanelFileContents contents = ReadPanelContents(path);
    ASSERT_EQ(contents.result, PanelFileStatus::Ok) << "a run that stops early keeps its pictures";
    ASSERT_EQ(contents.runs.size(), 1u);
    const PanelRun& run = contents.runs[0];
    const int fitting = (kStillSizeLimit - kHeaderAndPalette) / int(record.size());
    EXPECT_EQ(int(run.pictures.size()), fitting);
    EXPECT_FALSE(run.complete);
    EXPECT_EQ(run.error, QStringLiteral("picture %1 and after lie beyond the 16384 bytes a large still "
                                        "may have (the file has %2); not read")
                             .arg(fitting + 1)
                             .arg(contents.fileBytes));
}

// A file of exactly the limit is read whole; one byte more only loses what
// lies past the limit.
TEST_F(ReaderBounds, FileOfExactlyTheLimitIsReadWhole)
{
    const QByteArray record = FlatRecord(9);
    const int fitting = (kStillSizeLimit - kHeaderAndPalette) / int(record.size());
    QByteArray records;
    for (int i = 0; i < fitting; ++i)
        records += record;
    const int padding = kStillSizeLimit - kHeaderAndPalette - int(records.size());
    // A still with a count above 1 reads that many pictures; the padding is
    // never reached.
    QByteArray exact = File("pl", fitting, records) + QByteArray(padding, '\0');
    ASSERT_EQ(exact.size(), kStillSizeLimit);
    const PanelFileContents whole = ReadPanelContents(Write("exact.qpl", exact));
    ASSERT_EQ(whole.runs.size(), 1u);
    EXPECT_TRUE(whole.runs[0].complete) << whole.runs[0].error.toStdString();
    EXPECT_EQ(int(whole.runs[0].pictures.size()), fitting);

    // One more record, starting inside the limit and ending past it.
    QByteArray over = File("pl", fitting + 1, records + record);
    ASSERT_GT(over.size(), kStillSizeLimit);
    const PanelFileContents cut = ReadPanelContents(Write("over.qpl", over));
    ASSERT_EQ(cut.runs.size(), 1u);
    EXPECT_EQ(int(cut.runs[0].pictures.size()), fitting);
    EXPECT_TRUE(cut.runs[0].error.startsWith(
        QStringLiteral("picture %1 and after lie beyond the 16384 bytes").arg(fitting + 1)))
        << cut.runs[0].error.toStdString();
}

// A sparse file of gigabytes behind a record length that claims them: the
// length alone refuses it, whatever the file holds. A pair has no size limit,
// so only this bound stands in the way.
TEST_F(ReaderBounds, RecordLongerThanAnyPictureNeedsIsRefusedUnread)
{
    for (const char* code : {"pw", "pa"}) {
        QByteArray start = File(code, 1, Be32(0xB0000000u) + "IDAT");
        const QString path = Write(QStringLiteral("sparse.qp") + QChar(code[1]), start);
        ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), 0xB0000000LL + 600), 0);
        const PanelFileContents contents = ReadPanelContents(path);
        ASSERT_FALSE(contents.runs.empty());
        EXPECT_TRUE(contents.runs[0].pictures.empty());
        if (QByteArray(code) == "pw") {
            EXPECT_EQ(contents.result, PanelFileStatus::ReadFailed);
            EXPECT_TRUE(contents.error.contains(QStringLiteral("picture record of %1 bytes is longer than any "
                                                               "256 x 64 picture needs (at most %2 bytes)")
                                                    .arg(0xB0000000LL + 12)
                                                    .arg(4 * kLargeFilteredRows + 12)))
                << contents.error.toStdString();
        } else {
            EXPECT_EQ(contents.result, PanelFileStatus::Ok);
            EXPECT_FALSE(contents.runs[0].error.isEmpty());
        }
    }
}

// The bound leaves room for any deflate: a record of stored (uncompressed)
// blocks, the largest an encoder makes, reads.
TEST_F(ReaderBounds, StoredRecordIsWithinTheBound)
{
    const QByteArray stored = FlatRecord(0);
    ASSERT_GT(stored.size(), kLargeFilteredRows);
    EXPECT_LT(stored.size() - 12, MaxChunkDataBytes(256, 64));
    const PanelFileContents contents = ReadPanelContents(Write("stored.qpa", File("pa", 1, stored)));
    ASSERT_EQ(contents.result, PanelFileStatus::Ok);
    EXPECT_TRUE(contents.runs[0].complete) << contents.runs[0].error.toStdString();
}

}  // namespace
}  // namespace frameloom
