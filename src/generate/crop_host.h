#pragma once

// What the crop editor needs of the window it works in: the source viewer it
// draws on, the two marking buttons, the labels, and the few commands of other
// pages that marking runs. The main window implements it; tests script it.

#include "generate/crop_geometry.h"
#include "generate/crop_rect.h"
#include "generate/hit_code.h"
#include "generate/viewer_geometry.h"

#include <QString>

namespace frameloom {

enum class CropButton { Start, End };

// Button states for SetSizeButtons (control-state refresh).
enum class CropSizeButtons { AllOn, CurrentOnly };

class CropHost {
public:
    virtual ~CropHost() = default;

    // ---- the source viewer -------------------------------------------
    [[nodiscard]] virtual ViewerGeometry Viewer() const = 0;
    [[nodiscard]] virtual bool ViewerHasPictureList() const = 0;
    // Inverts the pixels under the frame outline and handles; drawing the
    // same shape twice removes it.
    virtual void InvertCropFrame(const CropFrameShape& shape) = 0;
    // Adds shift to DstLeft/DstClipLeft and DstTop/DstClipTop.
    virtual void ScrollViewerBy(QPoint shift) = 0;
    // Sets DstLeft = DstClipLeft = offset.x(), DstTop = DstClipTop = offset.y().
    virtual void PlaceViewerAt(QPoint offset) = 0;
    virtual void SetViewerPointer(PointerShape shape) = 0;
    // Cuts r at the zoom selected in cbScale and shows it scaled in the
    // display of the current output sequence.
    virtual void ShowCropPreview(const CropRect& r) = 0;

    // ---- controls ------------------------------------------------------
    [[nodiscard]] virtual bool IsCutButtonDown(CropButton which) const = 0;
    virtual void SetCutButtonDown(CropButton which, bool down) = 0;
    virtual void SetPosLabels(const QString& start, const QString& end) = 0;
    virtual void SetPosLabelsVisible(bool start, bool end) = 0;
    [[nodiscard]] virtual bool FixAspectTicked() const = 0;
    // The number in cbScale; 0 when its text is not a number.
    [[nodiscard]] virtual int ZoomChoice() const = 0;
    // Position of the source frame slider (1-based frame number).
    [[nodiscard]] virtual int SourceSliderPosition() const = 0;
    // Moves the slider and spinner; the viewer shows that frame (and draws
    // the shown rectangle there).
    virtual void MoveSourceSlider(int frame) = 0;
    // Redisplays the picture at the listed zoom nearest to `zoom` (and draws
    // the shown rectangle).
    virtual void SelectZoomNearest(int zoom) = 0;

    // ---- state of other pages -------------------------------------------
    [[nodiscard]] virtual bool IsMovieMode() const = 0;
    [[nodiscard]] virtual bool IsLargeSelected() const = 0;
    [[nodiscard]] virtual int FrameLimit() const = 0;
    // The number in MkFrm; 0 when there is none.
    [[nodiscard]] virtual int FramesToCreate() const = 0;
    [[nodiscard]] virtual int EditedFrameCount() const = 0;
    // True when both lists of the current sequence are empty.
    [[nodiscard]] virtual bool CurrentSequenceEmpty() const = 0;
    // The panel picture's view area (ViewWidth, ViewHeight).
    [[nodiscard]] virtual QSize ViewArea() const = 0;

    // ---- commands --------------------------------------------------------
    // Warning box Cautions/5 (another batch would pass the frame limit).
    virtual void WarnFrameLimit() = 0;
    // ConfirmDialog with Caption/StartPos or Caption/EndPos; true on OK.
    virtual bool ConfirmTakeCurrentFrame(CropButton which) = 0;
    // The output slider's change handler (shows the current output frame).
    virtual void ShowOutputFrame() = 0;
    // The common steps of clearing a sequence without removing any frame:
    // undo history, effect and text previews, frame range, effect choices,
    // RefreshControls(OutputChanged).
    virtual void ClearSequenceCommon() = 0;
    virtual void SetSizeButtons(CropSizeButtons state) = 0;
};

}  // namespace frameloom
