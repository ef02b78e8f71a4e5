#pragma once

// The animation generator: cuts the start picture S and the end picture E out
// of the source, makes the in-between frames by a creation pattern and
// inserts the run into a sequence's two parallel lists (BaseFrames and
// EditedFrames receive the same frames at the same indexes).
//
// Runs of N frames (m1 .. mk made by the pattern):
//   one way:         S, m1 .. m(N-2), E
//   there and back:  N 1..4: S | S, E | S, E, S | S, E, E, S
//                    odd  >= 5: S, m1 .. mi, E, mi .. m1, S
//                    even >= 6: S, m1 .. mi, E, E, mi .. m1, S   (i = (N-1)/2 - 1)
// The return trip copies frames already inserted.

#include "engine/imaging_engine.h"
#include "engine/task_progress.h"
#include "generate/creation_pattern.h"
#include "generate/crop_rect.h"
#include "generate/frame_source.h"
#include "generate/random_source.h"
#include "output/output_sequence.h"

#include <QSize>

#include <vector>

namespace frameloom {

struct GeneratorFrame {
    bool large = true;  // 256 × 64 frames, else 64 × 64
    // The area the overlay, the dissolve and the wipes work on: FrameWidth
    // and FrameHeight (the Panel/Height setting). Values beyond the frame or
    // below zero are clipped to it.
    int frameWidth = FrameGeometry::kLargeWidth;
    int frameHeight = FrameGeometry::kHeight;
};

class FrameGenerator {
public:
    // All references must outlive the generator. target is the sequence the
    // frames go into (it may be empty).
    FrameGenerator(FrameSource& source, OutputSequence& target, RandomSource& random);

    // Cuts S from start and E from end, each on its own frame at its own
    // zoom, and blackens the overlay. False when either cannot be cut (no
    // sources, or the frame does not decode); nothing is inserted then.
    bool CutEnds(const CropRect& start, const CropRect& end, const GeneratorFrame& frame);

    // CutEnds, and the source frames of the in-between frames Run(n,
    // pattern, s) will make, in one pass over the source: each source frame
    // the run shows is decoded once, in frame order, and no other. Run then
    // decodes nothing. False as CutEnds, and when progress asked to stop
    // (Cancelled() tells which); one progress step a source frame.
    bool Prepare(const CropRect& start, const CropRect& end, const GeneratorFrame& frame, int n,
                 CreationPattern pattern, TaskProgress* progress = nullptr);

    // Inserts the run of n frames (n >= 1) of `pattern` at
    // index s; both lists' current index ends on the last frame inserted.
    // Requires a successful CutEnds or Prepare. progress is asked before each
    // frame is inserted; when it asks to stop, the frames already inserted
    // are taken out again, the current index is given back and Run returns
    // false. The run never reads the current index back between frames, so
    // what moves it while the window is serviced cannot misplace a frame.
    bool Run(int n, CreationPattern pattern, int s, TaskProgress* progress = nullptr);

    // Whether the last Prepare or Run stopped because progress asked it to.
    [[nodiscard]] bool Cancelled() const { return cancelled_; }

    // 1-based numbers of the source frames the last CutEnds, Prepare or Run
    // could not decode, in the order met: in-between frames of those stand
    // black in the run.
    [[nodiscard]] const std::vector<int>& UndecodedFrames() const { return undecoded_; }

    // The in-between frames Run(n, pattern, s) makes by the pattern.
    static int InBetweenCount(int n, CreationPattern pattern);

private:
    // Output insertion steps.
    void InsertFrame(const ImagingEngine& picture, int k);
    void CopyFrame(int from, int to);

    // Makes n frames of the kind (list items beyond the patterns make
    // nothing) at pos, pos + 1, ...; pos advances.
    void InBetween(PatternKind kind, int n, int& pos);
    void Track(int n, int& pos);
    void Dissolve(int n, int& pos);
    void WipeDown(int n, int& pos);
    void WipeRight(int n, int& pos);

    [[nodiscard]] int workWidth() const;
    [[nodiscard]] int workHeight() const;
    void Begin(const CropRect& start, const CropRect& end, const GeneratorFrame& frame);
    bool CutFrames(bool withEnds, int n);
    void FillImageSizes();
    // 0-based source index of each Track frame i = 1 .. n.
    [[nodiscard]] std::vector<int> TrackSources(int n) const;
    void NoteUndecoded(int g);
    // Asks progress whether to insert one more frame; false once stopped.
    bool NextInsert();

    FrameSource& source_;
    OutputSequence& target_;
    RandomSource& random_;
    CropRect start_;
    CropRect end_;
    GeneratorFrame frame_;
    QSize output_;
    std::vector<ImagingEngine> trackCuts_;  // Track frame i - 1, cut ahead of the run
    int trackCutsFor_ = -1;                 // the n they were cut for
    std::vector<int> undecoded_;
    TaskProgress* progress_ = nullptr;
    bool cancelled_ = false;
    int inserted_ = 0;   // frames the current Run has inserted
    int runLength_ = 0;  // frames the current Run inserts in all
    // Work pictures; nothing in them matters after a run.
    ImagingEngine workPicture_;    // S, then each in-between frame as a pattern makes it
    ImagingEngine endPicture_;     // E
    ImagingEngine overlay_;        // black except where the dissolve moved pixels
    ImagingEngine insertPicture_;  // each frame while it is inserted
};

}  // namespace frameloom
