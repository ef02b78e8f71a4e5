#pragma once

// The crop editor's state and commands: the start and end rectangles, the
// drag on the viewer, marking and committing. All window work goes through a
// CropHost, so the behaviour is the same in the window and in tests.

#include "generate/crop_host.h"
#include "generate/crop_rect.h"
#include "generate/hit_code.h"

#include <optional>

namespace frameloom {

class CropEditor {
public:
    CropRect StartRect;  // both default to (0, 0)-(255, 63) on frame 1
    CropRect EndRect;
    int AspectWidth = FrameGeometry::kLargeWidth - 1;  // 255 : 63 for the default large frame
    int AspectHeight = FrameGeometry::kHeight - 1;
    bool Dragging = false;
    int LastX = 0;
    int LastY = 0;
    HitCode Hit = HitCode::Outside;  // part under the mouse at the last move without a button
    PointerShape Pointer = PointerShape::Default;
    bool StartFresh = true;  // the next press shows the rectangle on the current frame without asking
    bool EndFresh = true;

    CropRect& Rect(CropButton which) { return which == CropButton::Start ? StartRect : EndRect; }
    // The rectangle being edited: StartRect when shown, else EndRect when
    // shown, else none.
    CropRect* ShownRect();

    // ---- drawing -------------------------------------------------------
    // Toggles r's frame on the viewer and refreshes the labels; EndRect's
    // frame is drawn in kEndFrameColour, any other in kStartFrameColour.
    void DrawCropFrame(const CropRect& r, CropHost& host);
    void UpdatePosLabels(CropHost& host) const;

    // ---- mouse on the viewer (control coordinates) ---------------------
    void MouseDown(int x, int y, CropHost& host);
    void MouseMove(int x, int y, CropHost& host);
    void MouseUp(CropHost& host);
    // One drag step of the part found before the button went down.
    void DragStep(CropRect& r, int dx, int dy, CropHost& host);

    // ---- placing the rectangle after a frame or zoom change --------------
    void ClampToPicture(CropRect& r, CropHost& host);
    void CentreOnRect(CropRect& r, CropHost& host);
    void AutoScroll(const CropRect& r, CropHost& host);
    // ClampToPicture, CentreOnRect, ShowCropPreview, DrawCropFrame on the
    // shown rectangle; nothing when none is shown.
    void FollowViewer(CropHost& host);

    // ---- commands -------------------------------------------------------
    // Click handlers of abbCutS / abbCutE: the button has already changed
    // state; up commits, down starts editing.
    void MarkStart(CropHost& host);
    void MarkEnd(CropHost& host);
    // If `which` is down: sets it up and commits it. True when it was down.
    bool Release(CropButton which, CropHost& host);
    // ckFix click: the ratio of the rectangle being edited.
    void FixAspect(CropHost& host);
    // abbAreaResize click: the output size fitted to view, picture and zoom.
    void ResetFrameSize(CropHost& host);
    // After every import and mode reset.
    void ResetCropRects(CropHost& host);
    // Delete and clear of sources: both buttons up without committing.
    void DropEditing(CropHost& host);
    // A committed rectangle taken over by the frame the viewer shows: its
    // place and size on the viewer kept (moved in to fit the picture), its
    // frame, zoom and picture size those of the shown frame, as a commit
    // there would record them. Nothing while it is being edited or when the
    // viewer shows no picture.
    void TakeShownFrame(CropButton which, CropHost& host);

private:
    std::optional<CropButton> pressing_;  // the button whose press is running

    void commit(CropButton which, CropHost& host);
    // Zoom, frame and picture size of the frame shown, as a commit records them.
    void recordFrame(CropRect& r, CropHost& host);
    void press(CropButton which, CropHost& host);
    void bringIntoView(CropButton which, CropHost& host);
    void placeOnCurrentFrame(CropRect& r, CropHost& host);
};

// The whole number a field or list shows, as a zoom or a frame count does
// (0 when the text is not a number).
int NumberFromText(const QString& text);

}  // namespace frameloom
