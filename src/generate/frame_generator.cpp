#include "generate/frame_generator.h"

#include "generate/creation_pattern.h"
#include "generate/crop_to_picture.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace frameloom {

FrameGenerator::FrameGenerator(FrameSource& source, OutputSequence& target, RandomSource& random)
    : source_(source), target_(target), random_(random)
{}

int FrameGenerator::workWidth() const
{
    return std::clamp(frame_.frameWidth, 0, output_.width());
}

int FrameGenerator::workHeight() const
{
    return std::clamp(frame_.frameHeight, 0, output_.height());
}

void FrameGenerator::Begin(const CropRect& start, const CropRect& end, const GeneratorFrame& frame)
{
    start_ = start;
    end_ = end;
    frame_ = frame;
    output_ = OutputFrameSize(frame.large);
    trackCuts_.clear();
    trackCutsFor_ = -1;
    undecoded_.clear();
    cancelled_ = false;
}

bool FrameGenerator::CutEnds(const CropRect& start, const CropRect& end, const GeneratorFrame& frame)
{
    Begin(start, end, frame);
    return CutFrames(true, 0);
}

bool FrameGenerator::Prepare(const CropRect& start, const CropRect& end, const GeneratorFrame& frame, int n,
                             CreationPattern pattern, TaskProgress* progress)
{
    Begin(start, end, frame);
    const bool track = PatternKindOf(pattern) == PatternKind::Track;
    progress_ = progress;
    const bool cut = CutFrames(true, track ? InBetweenCount(n, pattern) : 0);
    progress_ = nullptr;
    if (cancelled_) {
        trackCuts_.clear();
        trackCutsFor_ = -1;
        return false;
    }
    return cut;
}

int FrameGenerator::InBetweenCount(int n, CreationPattern pattern)
{
    const int m = n - 1;
    if (m <= 1)
        return 0;
    if (IsThereAndBack(pattern))
        return m <= 3 ? 0 : m / 2 - 1;
    return n - 2;
}

void FrameGenerator::NoteUndecoded(int g)
{
    if (std::find(undecoded_.begin(), undecoded_.end(), g + 1) == undecoded_.end())
        undecoded_.push_back(g + 1);
}

void FrameGenerator::FillImageSizes()
{
    for (CropRect* r : {&start_, &end_}) {
        if (r->ImageWidth == 0 || r->ImageHeight == 0) {
            const QSize first = source_.FrameSize(0);
            r->ImageWidth = first.width();
            r->ImageHeight = first.height();
        }
    }
}

std::vector<int> FrameGenerator::TrackSources(int n) const
{
    std::vector<int> sources;
    const double dF = double(end_.Frame - start_.Frame) / (n + 1);
    for (int i = 1; i <= n; ++i)
        // The frame is positive: adding a half and cutting rounds it to the
        // nearest, as the creation has always numbered its frames.
        sources.push_back(static_cast<int>(i * dF + start_.Frame + 0.5) - 1);  // NOLINT(bugprone-incorrect-roundings)
    return sources;
}

// Cuts S and E (withEnds) and the Track frames of n in-between frames,
// visiting each source frame they need once, in order.
bool FrameGenerator::CutFrames(bool withEnds, int n)
{
    if (n > 0)
        FillImageSizes();
    const std::vector<int> track = TrackSources(n);
    std::vector<int> wanted = track;
    if (withEnds) {
        wanted.push_back(start_.Frame - 1);
        wanted.push_back(end_.Frame - 1);
    }
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());

    bool cutStart = false;
    bool cutEnd = false;
    trackCuts_.assign(size_t(n), ImagingEngine());
    std::int64_t visited = 0;
    source_.VisitFrames(wanted, [&](int g, const ImagingEngine& frame) {
        // The source cannot be stopped mid-read: once stopped, the frames
        // still coming are let pass.
        if (cancelled_)
            return;
        if (progress_ && !progress_->Continue(visited, std::int64_t(wanted.size()))) {
            cancelled_ = true;
            return;
        }
        ++visited;
        const bool decoded = frame.HasBitmap();
        if (!decoded)
            NoteUndecoded(g);
        if (withEnds && g == start_.Frame - 1)
            cutStart = CropToPicture(start_, frame, workPicture_, start_.Zoom, output_);
        if (withEnds && g == end_.Frame - 1)
            cutEnd = CropToPicture(end_, frame, endPicture_, end_.Zoom, output_);
        for (int i = 1; i <= n; ++i)
            if (track[size_t(i - 1)] == g && decoded)
                InterpolatedCrop(start_, end_, i, n + 1, frame, trackCuts_[size_t(i - 1)], output_);
    });
    trackCutsFor_ = n > 0 ? n : -1;
    if (!withEnds)
        return true;
    if (!cutStart || overlay_.CreateBitmap(output_.width(), output_.height(), 24) != kEngineOk
        || overlay_.Fill(qRgb(0, 0, 0)) != kEngineOk)
        return false;
    return cutEnd;
}

bool FrameGenerator::NextInsert()
{
    if (!cancelled_ && progress_ && !progress_->Continue(inserted_, std::max(runLength_, inserted_ + 1)))
        cancelled_ = true;
    return !cancelled_;
}

void FrameGenerator::InsertFrame(const ImagingEngine& picture, int k)
{
    if (!NextInsert())
        return;
    ++inserted_;
    // From here on the work pictures all exist at the output's size and every
    // rectangle lies inside them: their operations cannot refuse.
    insertPicture_.SetBitmap(picture.Bitmap());
    // Adding the overlay: its black pixels leave the frame as it is, and
    // where the dissolve blackened the frame the end picture shows.
    static_cast<void>(insertPicture_.Combine(0, 0, workWidth(), workHeight(), overlay_, 0, 0, CombineOp::Add));
    target_.InsertFrame(k, insertPicture_.Bitmap());
}

void FrameGenerator::CopyFrame(int from, int to)
{
    if (!NextInsert())
        return;
    ++inserted_;
    // Copies first: inserting may move the lists' storage.
    const QImage base = target_.BaseFrame(from);
    const QImage edited = target_.EditedFrame(from);
    target_.InsertFrame(to, base, edited);
}

bool FrameGenerator::Run(int n, CreationPattern pattern, int s, TaskProgress* progress)
{
    const int indexBefore = target_.CurrentIndex();
    progress_ = progress;
    cancelled_ = false;
    inserted_ = 0;
    runLength_ = n;
    int pos = s;
    InsertFrame(workPicture_, pos);
    ++pos;
    int m = n - 1;
    if (m > 1) {
        if (IsThereAndBack(pattern)) {
            if (m <= 3) {
                static_cast<void>(overlay_.Fill(qRgb(0, 0, 0)));
                InsertFrame(endPicture_, pos);
                ++pos;
                if (m == 3) {
                    CopyFrame(pos - 1, pos);  // a second E
                    ++pos;
                }
            } else {
                const int i = m / 2 - 1;
                InBetween(PatternKindOf(pattern), i, pos);
                static_cast<void>(overlay_.Fill(qRgb(0, 0, 0)));
                InsertFrame(endPicture_, pos);
                ++pos;
                // Back from E (or from the frame before it) to just after S.
                for (int k = m % 2 == 1 ? pos - 1 : pos - 2; k > s && !cancelled_; --k) {
                    CopyFrame(k, pos);
                    ++pos;
                }
            }
            CopyFrame(s, pos);  // S once more at the end
            ++pos;
            m = 0;
        } else {
            InBetween(PatternKindOf(pattern), n - 2, pos);
            m = 1;
        }
    }
    if (m > 0) {
        static_cast<void>(overlay_.Fill(qRgb(0, 0, 0)));
        InsertFrame(endPicture_, pos);
    }
    progress_ = nullptr;
    if (!cancelled_)
        return true;
    // The inserted frames stand together from s on.
    for (; inserted_ > 0; --inserted_)
        target_.RemoveFrame(s);
    target_.SetCurrentIndex(indexBefore);
    return false;
}

void FrameGenerator::InBetween(PatternKind kind, int n, int& pos)
{
    switch (kind) {
    case PatternKind::Track:
        Track(n, pos);
        break;
    case PatternKind::Dissolve:
        Dissolve(n, pos);
        break;
    case PatternKind::WipeDown:
        WipeDown(n, pos);
        break;
    case PatternKind::WipeRight:
        WipeRight(n, pos);
        break;
    default:
        break;  // list items beyond the patterns make nothing
    }
}

void FrameGenerator::Track(int n, int& pos)
{
    if (n <= 0)
        return;
    // Cut ahead by Prepare, or now in one pass over the frames the run shows.
    if (trackCutsFor_ != n) {
        // Only the insertions count as this run's steps.
        TaskProgress* const progress = progress_;
        progress_ = nullptr;
        CutFrames(false, n);
        progress_ = progress;
    }
    for (int i = 1; i <= n && !cancelled_; ++i) {
        ImagingEngine& cut = trackCuts_[size_t(i - 1)];
        if (cut.HasBitmap()) {
            workPicture_.SetBitmap(cut.Bitmap());
        } else {
            // A frame that does not decode still takes its place in the run.
            static_cast<void>(workPicture_.CreateBitmap(output_.width(), output_.height(), 24));
            static_cast<void>(workPicture_.Fill(qRgb(0, 0, 0)));
        }
        InsertFrame(workPicture_, pos);
        ++pos;
    }
    trackCuts_.clear();
    trackCutsFor_ = -1;
}

void FrameGenerator::Dissolve(int n, int& pos)
{
    if (n <= 0)
        return;
    const int W = workWidth();
    const int H = workHeight();
    const int64_t area = int64_t(W) * H;
    const int64_t per = (n + area) / (n + 1);  // the ceiling of area / (n + 1)

    // The pixels not moved yet. Drawing from this pool instead of drawing
    // again over moved pixels ends every step even when per × n exceeds the
    // area (tiny Height settings): once the pool is empty a step draws no more.
    std::vector<int> unmoved(static_cast<size_t>(area));
    std::iota(unmoved.begin(), unmoved.end(), 0);
    size_t remaining = unmoved.size();

    for (int step = 0; step < n && !cancelled_; ++step) {
        for (int64_t k = 0; k < per && remaining > 0; ++k) {
            const size_t j = random_.Next() % remaining;
            const int index = unmoved[j];
            unmoved[j] = unmoved[--remaining];
            const int x = index % W;
            const int y = index / W;
            workPicture_.SetPixel(x, y, qRgb(0, 0, 0));
            overlay_.SetPixel(x, y, endPicture_.Pixel(x, y));
        }
        InsertFrame(workPicture_, pos);
        ++pos;
    }
}

void FrameGenerator::WipeDown(int n, int& pos)
{
    const int W = workWidth();
    const double step = double(workHeight()) / (n + 1);
    double y = 0;
    for (int k = 0; k < n && !cancelled_; ++k) {
        // Bands end where the next begins, so no row is skipped when the
        // step is not a whole number of rows.
        const int top = static_cast<int>(y);
        const int bottom = static_cast<int>(y + step);
        static_cast<void>(workPicture_.Combine(0, top, W, bottom - top, endPicture_, 0, top, CombineOp::Copy));
        InsertFrame(workPicture_, pos);
        ++pos;
        y += step;
    }
}

void FrameGenerator::WipeRight(int n, int& pos)
{
    const int H = workHeight();
    const double step = double(workWidth()) / (n + 1);
    double x = 0;
    for (int k = 0; k < n && !cancelled_; ++k) {
        const int left = static_cast<int>(x);
        const int right = static_cast<int>(x + step);
        static_cast<void>(workPicture_.Combine(left, 0, right - left, H, endPicture_, left, 0, CombineOp::Copy));
        InsertFrame(workPicture_, pos);
        ++pos;
        x += step;
    }
}

}  // namespace frameloom
