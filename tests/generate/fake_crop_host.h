/*
 * Stands in for the window around the crop editor, so that tests can run the editor without any
 * real widgets. Questions from the editor are answered from public fields, which a test sets
 * beforehand and may change between calls. Requests either change those same fields, as scrolling,
 * button and label calls do, or are counted or listed in the records for the test to check
 * afterwards. Crop outlines are tracked by how often each was inverted, which tells whether one is
 * still on screen. ShowPicture gives the viewer a consistent geometry to start from.
 */
#pragma once

// A scripted window for the crop editor: a viewer with a picture, two
// buttons, labels, and a record of what the editor asked for.

#include "generate/crop_editor.h"
#include "generate/crop_host.h"

#include <QSize>
#include <QStringList>

#include <map>
#include <tuple>
#include <vector>

namespace frameloom::test {

class FakeCropHost : public CropHost {
public:
    ViewerGeometry viewer;
    bool hasPictures = true;
    // Indexed by the integer value of CropButton, so the two buttons must have the values 0 and 1.
    bool down[2] = {false, false};
    QString startLabel, endLabel;
    bool startLabelVisible = false, endLabelVisible = false;
    bool fixAspect = false;
    int zoomChoice = 100;
    int sliderPosition = 1;
    bool movie = true;
    bool large = true;
    int frameLimit = 60;
    // With editedCount at 0 these 55 frames fit under frameLimit 60; with 6 edited frames the sum
    // would be 61.
    int framesToCreate = 55;
    int editedCount = 0;
    QSize viewArea{256, 64};
    bool confirmAnswer = true;
    CropEditor* editor = nullptr;  // set to make ShowOutputFrame release buttons like ShowFrame

    // Records.
    std::map<std::tuple<int, int, int, int>, int> frameToggles;  // outline -> times drawn
    int inverts = 0;
    int previews = 0;
    int warnings = 0;
    int confirms = 0;
    int outputShows = 0;
    int sequenceClears = 0;
    std::vector<int> zoomSelections;
    std::vector<int> sliderMoves;
    std::vector<CropSizeButtons> sizeButtons;
    PointerShape pointer = PointerShape::Default;

    // Outlines currently visible (drawn an odd number of times).
    std::vector<std::tuple<int, int, int, int>> VisibleFrames() const
    {
        // Inverting the same outline twice restores the pixels, so only odd counts are visible:
        // drawn 3 times it shows, drawn 2 times it is gone though its entry stays in the map. The
        // result is ordered by left, top, right, bottom, not by when the outlines were drawn.
        std::vector<std::tuple<int, int, int, int>> out;
        for (const auto& [k, n] : frameToggles)
            if (n % 2 == 1)
                out.push_back(k);
        return out;
    }

    ViewerGeometry Viewer() const override { return viewer; }
    bool ViewerHasPictureList() const override { return hasPictures; }
    void InvertCropFrame(const CropFrameShape& s) override
    {
        ++inverts;
        // A new outline starts at count 0, so its first inversion makes it 1 and therefore
        // visible. An outline must be erased with exactly the same four edges, or both remain as
        // visible entries.
        ++frameToggles[{s.L, s.T, s.R, s.B}];
    }
    void ScrollViewerBy(QPoint shift) override
    {
        // Relative, unlike PlaceViewerAt, which sets the offset outright: from a DstLeft of 0, two
        // shifts by -10 give -20. Nothing is clamped to the picture.
        viewer.DstLeft += shift.x();
        viewer.DstTop += shift.y();
    }
    void PlaceViewerAt(QPoint offset) override
    {
        viewer.DstLeft = offset.x();
        viewer.DstTop = offset.y();
    }
    void SetViewerPointer(PointerShape shape) override { pointer = shape; }
    void ShowCropPreview(const CropRect&) override { ++previews; }
    bool IsCutButtonDown(CropButton which) const override { return down[int(which)]; }
    void SetCutButtonDown(CropButton which, bool d) override { down[int(which)] = d; }
    void SetPosLabels(const QString& s, const QString& e) override
    {
        startLabel = s;
        endLabel = e;
    }
    void SetPosLabelsVisible(bool s, bool e) override
    {
        startLabelVisible = s;
        endLabelVisible = e;
    }
    bool FixAspectTicked() const override { return fixAspect; }
    int ZoomChoice() const override { return zoomChoice; }
    int SourceSliderPosition() const override { return sliderPosition; }
    void MoveSourceSlider(int frame) override { sliderMoves.push_back(frame); }
    void SelectZoomNearest(int zoom) override { zoomSelections.push_back(zoom); }
    bool IsMovieMode() const override { return movie; }
    bool IsLargeSelected() const override { return large; }
    int FrameLimit() const override { return frameLimit; }
    int FramesToCreate() const override { return framesToCreate; }
    int EditedFrameCount() const override { return editedCount; }
    // Follows editedCount, so the two answers cannot disagree.
    bool CurrentSequenceEmpty() const override { return editedCount == 0; }
    QSize ViewArea() const override { return viewArea; }
    void WarnFrameLimit() override { ++warnings; }
    bool ConfirmTakeCurrentFrame(CropButton) override
    {
        ++confirms;
        return confirmAnswer;
    }
    void ShowOutputFrame() override
    {
        // Counted before the editor is called. Release gets this same host, so whatever it asks
        // for is recorded here as well.
        ++outputShows;
        // Showing an output frame ends marking: start first, at most one.
        if (editor && !editor->Release(CropButton::Start, *this))
            editor->Release(CropButton::End, *this);
    }
    // Only counts the call. editedCount stays as it was, so a test that needs an empty sequence
    // afterwards must set it to 0 itself.
    void ClearSequenceCommon() override { ++sequenceClears; }
    void SetSizeButtons(CropSizeButtons s) override { sizeButtons.push_back(s); }
};

// A 640 × 480 picture shown at 100 % in a 400 × 300 viewer.
inline void ShowPicture(FakeCropHost& host)
{
    // Equal source and destination sizes make the 100 %. The picture is larger than the viewer by
    // 240 pixels across and 180 down, which leaves room to scroll. DstLeft and DstTop are not
    // touched.
    host.viewer.DstWidth = host.viewer.SrcWidth = host.viewer.BitmapWidth = 640;
    host.viewer.DstHeight = host.viewer.SrcHeight = host.viewer.BitmapHeight = 480;
    host.viewer.ControlWidth = host.viewer.PanelWidth = 400;
    host.viewer.ControlHeight = host.viewer.PanelHeight = 300;
}

}  // namespace frameloom::test
