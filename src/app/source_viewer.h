#pragma once

// SourceViewer: the viewing area of the source tab. It shows the current
// source frame at its zoom, centred when it fits, else scrolled in the area,
// and the crop frame the crop editor draws over it: an overlay in which the
// same frame drawn twice is removed, as drawing it twice by inversion would.

#include "app/control_table.h"
#include "generate/crop_editor.h"
#include "generate/viewer_geometry.h"

#include <QImage>
#include <QObject>

#include <optional>

class QLabel;

namespace frameloom {

class BevelPanel;
class ImagingEngine;
class PictureView;

class SourceViewer : public QObject {
    Q_OBJECT
public:
    SourceViewer(BevelPanel* page, ControlBuilder& build);
    // Reports the viewer's mouse. Once, after start-up.
    void Connect();

    [[nodiscard]] bool HasPicture() const;
    [[nodiscard]] const QImage& Picture() const;
    // Repaints wait while the next frame is chosen, until Show or Release.
    void HoldRepaints();
    void ReleaseRepaints();
    // Shows frame's picture (nothing when it has none) at zoom percent,
    // placed in the area, and lets repaints go again. The notice goes.
    void Show(const ImagingEngine* frame, int zoom);
    void Clear();
    // A line across the empty viewer in place of a picture (a frame that
    // could not be decoded); an empty text takes it away.
    void ShowNotice(const QString& text);
    // The notice shown; empty when none is.
    [[nodiscard]] QString Notice() const;
    void SetZoom(int zoom);

    // What the crop editor reads and moves.
    [[nodiscard]] ViewerGeometry Geometry() const;
    void ScrollBy(QPoint shift);
    void PlaceAt(QPoint offset);
    void SetPointer(PointerShape shape);
    // Draws the crop frame, or removes it when exactly that frame is drawn.
    void ToggleCropFrame(const CropFrameShape& shape);
    // Forgets the drawn frame, as a repaint of the viewer does.
    void WipeCropFrame();
    [[nodiscard]] const std::optional<CropFrameShape>& DrawnCropFrame() const { return cropFrame_; }

signals:
    // A mouse button (any of them) pressed and released, and any move, in
    // viewer pixels.
    void buttonPressed(int x, int y);
    void mouseMoved(int x, int y);
    void buttonReleased(int x, int y);

private:
    void renderCropFrame();

    BevelPanel* area_;
    BevelPanel* clip_;
    PictureView* view_;
    QLabel* notice_;
    std::optional<CropFrameShape> cropFrame_;
};

}  // namespace frameloom
