// What the decoders are planned to hold for a clip's frames, and the counter
// that holds them to it.

#include "source/decoder_memory.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace frameloom {
namespace {

constexpr std::int64_t kBudget = 896LL << 20;

struct PlanCase {
    const char* name;
    AVCodecID codec;
    int width, height;
    int format;         // AVPixelFormat, or -1 when the stream does not say
    int pngColourType;  // an IHDR in the extradata when >= 0
    int threads;        // expected
    std::int64_t framesBytes, otherBytes;
};

void PrintTo(const PlanCase& c, std::ostream* os)
{
    *os << c.name;
}

class DecoderMemory : public ::testing::TestWithParam<PlanCase> {};

TEST_P(DecoderMemory, PlansTheFramesEachDecoderKeepsAtTheThreadsThatFit)
{
    const PlanCase& c = GetParam();
    AVCodecParameters par{};
    par.codec_id = c.codec;
    par.width = c.width;
    par.height = c.height;
    par.format = c.format;
    std::vector<std::uint8_t> extradata;
    if (c.pngColourType >= 0) {
        extradata = {0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 0, 0, 0, 0, 0, 8, std::uint8_t(c.pngColourType),
                     0, 0, 0};
        par.extradata = extradata.data();
        par.extradata_size = int(extradata.size());
    }
    const DecoderMemoryPlan plan = PlanDecoderMemory(par, 8, kBudget);
    EXPECT_EQ(plan.threads, c.threads);
    EXPECT_EQ(plan.framesBytes, c.framesBytes);
    EXPECT_EQ(plan.otherBytes, c.otherBytes);
}

constexpr std::int64_t kHd = 1920LL * 1080 * 3 / 2;  // a 4:2:0 frame
constexpr std::int64_t kUhd = 3840LL * 2160 * 3 / 2;
constexpr std::int64_t k8k = 7680LL * 4320 * 3 / 2;
constexpr std::int64_t kDpb = 384LL << 20;  // the most reference bytes planned

INSTANTIATE_TEST_SUITE_P(
    Codecs, DecoderMemory,
    ::testing::Values(
        // An inter codec: a frame on each of 8 threads, one out, 16 references.
        PlanCase{"H264Hd", AV_CODEC_ID_H264, 1920, 1080, AV_PIX_FMT_YUV420P, -1, 8, kHd*(8 + 1 + 16), 0},
        PlanCase{"H264Uhd", AV_CODEC_ID_H264, 3840, 2160, AV_PIX_FMT_YUV420P, -1, 8, kUhd*(8 + 1 + 16), 0},
        // The references held to a level's largest picture buffer; one thread.
        PlanCase{"H2648k", AV_CODEC_ID_H264, 7680, 4320, AV_PIX_FMT_YUV420P, -1, 1, k8k * 2 + kDpb, 0},
        // A frame per thread and one out, no references.
        PlanCase{"MjpegHd", AV_CODEC_ID_MJPEG, 1920, 1080, AV_PIX_FMT_YUVJ422P, -1, 8, 1920LL * 1080 * 2 * 9, 0},
        // One thread whatever is offered, blending onto a background of its
        // own; two canvases kept.
        PlanCase{"ApngSmall", AV_CODEC_ID_APNG, 2000, 2000, -1, 6, 1, 16000000LL * (1 + 2), 16000000LL},
        PlanCase{"ApngLarge", AV_CODEC_ID_APNG, 4000, 4000, -1, 6, 1, 64000000LL * (1 + 2), 64000000LL},
        PlanCase{"ApngGrey", AV_CODEC_ID_APNG, 4000, 4000, -1, 0, 1, 16000000LL * (1 + 2), 16000000LL},
        // No threads: the canvas, a copy of it, the canvas kept for disposal.
        PlanCase{"Gif", AV_CODEC_ID_GIF, 4000, 4000, -1, -1, 8, 64000000LL * 2, 64000000LL},
        PlanCase{"PngFramesOfMp4", AV_CODEC_ID_PNG, 16000, 16000, AV_PIX_FMT_RGB24, -1, 1, 768000000LL * 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A decoder's frame buffers are counted while they live, and one past the
// cap is refused: the frame fails to decode, no memory is kept.
TEST(DecoderFrameCounter, CountsLiveFramesAndRefusesPastItsCap)
{
    QImage picture(64, 32, QImage::Format_RGB888);
    picture.fill(qRgb(10, 200, 30));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));

    for (const std::int64_t cap : {std::int64_t(1000), std::int64_t(1) << 20}) {
        SCOPED_TRACE(cap);
        const AVCodec* decoder = avcodec_find_decoder(AV_CODEC_ID_PNG);
        ASSERT_NE(decoder, nullptr);
        AVCodecContext* codec = avcodec_alloc_context3(decoder);
        codec->thread_count = 1;
        const std::shared_ptr<DecoderFrameCounter> counter = DecoderFrameCounter::Attach(codec, cap);
        ASSERT_EQ(avcodec_open2(codec, decoder, nullptr), 0);
        AVPacket* packet = av_packet_alloc();
        ASSERT_EQ(av_new_packet(packet, int(png.size())), 0);
        std::memcpy(packet->data, png.constData(), std::size_t(png.size()));
        packet->flags |= AV_PKT_FLAG_KEY;
        AVFrame* frame = av_frame_alloc();
        const int sent = avcodec_send_packet(codec, packet);
        const int got = sent < 0 ? sent : avcodec_receive_frame(codec, frame);
        if (cap < 64 * 32 * 3) {
            EXPECT_LT(got, 0);
            EXPECT_TRUE(counter->TakeRefusal());
            EXPECT_EQ(counter->LiveBytes(), 0);
        } else {
            ASSERT_EQ(got, 0);
            EXPECT_EQ(frame->width, 64);
            EXPECT_GE(counter->LiveBytes(), 64 * 32 * 3);
            EXPECT_FALSE(counter->TakeRefusal());
        }
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        EXPECT_EQ(counter->LiveBytes(), 0) << "given back when the frames go";
    }
}

}  // namespace
}  // namespace frameloom
