#pragma once

// TextPreview: the picture at the top of the text tab, the current frame with
// the text drawn over it where it will go. The user places the text by
// dragging it; a press on it (the move cursor shows) takes it. A moving text
// is drawn where its motion puts it in the frame shown, and its places are
// outlined copies dragged the same way: the start (for a scroll, the row or
// column it moves along) and a travel's end.

#include "app/control_table.h"
#include "output/frame_size.h"
#include "text/text_layer.h"
#include "text/text_motion.h"
#include "text/text_rect.h"
#include "text/text_style.h"

#include <QObject>
#include <QPoint>
#include <QStringList>

#include <optional>

namespace frameloom {

class BevelPanel;
class PictureView;
class Workspace;

// One frame of a motion's run, as the preview shows it while it plays.
struct MotionStep {
    int index = 0;  // 0 .. frames - 1
    int frames = 1;
};

class TextPreview : public QObject {
    Q_OBJECT
public:
    TextPreview(BevelPanel* page, Workspace& work, ControlBuilder& build);
    // Connects the preview's mouse. Once, after start-up.
    void Connect();

    // Renders the lines in style over the current frame and shows them there:
    // a still text (or a frame outside a motion's run, step empty) at the
    // start place; a moving one where its motion puts it in that frame of
    // its run, with the places outlined when guides is set. The frame as the
    // text makes it (without outlines) goes to the unit view.
    void Draw(const QStringList& lines, const TextStyle& style, std::optional<MotionStep> step = std::nullopt,
              bool guides = true);
    void Clear();
    void ShowBlank(const QImage& blank);
    [[nodiscard]] bool HasPicture() const;
    // The preview's size follows the output size; LARGE fills its frame.
    void FitToSize(FrameSize size);

    // Where the text sits on the preview, in preview pixels; the size toggle
    // puts it back at the top-left corner.
    [[nodiscard]] const TextRect& Placement() const { return placement_; }
    void SetTextOrigin(int left, int top);
    // The text's top-left corner in frame pixels, where insertion draws it
    // (the start of a motion).
    [[nodiscard]] QPointF FramePosition() const;
    // Where the text lies in a frame: with step, where the motion puts it in
    // that frame of its run (whole pixels); else at FramePosition.
    [[nodiscard]] QPointF PlaceInFrame(std::optional<MotionStep> step) const;
    // The text as Draw last rendered it (picture and mask).
    [[nodiscard]] const TextLayer& RenderedText() const { return rendered_; }
    [[nodiscard]] bool ShowsMoveCursor() const { return drag_.moveCursor; }

    // How the text moves. Choosing travel shows the end place; until it is
    // dragged it lies half the preview's width right of the start.
    void SetMotionKind(TextMotionKind kind);
    [[nodiscard]] TextMotionKind MotionKind() const { return motionKind_; }
    // The travel's end place on the preview, in preview pixels, and in frame
    // pixels (truncated), as the motion's end.
    [[nodiscard]] const TextRect& EndPlacement() const { return endPlacement_; }
    void SetEndOrigin(int left, int top);
    // The motion to insert: its kind, and for travel the end place.
    [[nodiscard]] TextMotion Motion() const;

    // The preview's mouse, in control coordinates.
    void MousePressed(int x, int y);
    void MouseMoved(int x, int y);
    void MouseReleased();

signals:
    // The user dragged the text (or its end place) to a new place.
    void textMoved();

private:
    enum class Target { None, Start, End };

    [[nodiscard]] QSize frameSize() const;
    // A mouse position relative to the origin of the preview's picture.
    [[nodiscard]] QPoint onPicture(int x, int y) const;
    [[nodiscard]] Target targetAt(QPoint point) const;
    void placeEndBeside();
    // The outline of the rendered text at place, drawn into frame by
    // inverting the pixels just around the glyphs.
    void drawOutline(ImagingEngine& frame, QPoint place) const;

    struct Drag {
        bool dragging = false;
        bool moveCursor = false;
        // What the press took (the move cursor was shown over it): only such
        // a press drags.
        Target grabbed = Target::None;
        Target hovered = Target::None;
        // Where the press took it, from its top-left corner.
        QPoint grab;
    };

    Workspace& work_;
    PictureView* view_;
    TextRect placement_;
    TextRect endPlacement_;
    bool endPlaced_ = false;
    TextMotionKind motionKind_ = TextMotionKind::Still;
    Drag drag_;
    TextLayer rendered_;
};

}  // namespace frameloom
