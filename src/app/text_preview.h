#pragma once

// TextPreview: the picture at the top of the text tab, the current frame with
// the text drawn over it where it will go. The user places the text by
// dragging it; a press on it (the move cursor shows) takes it.

#include "app/control_table.h"
#include "output/frame_size.h"
#include "text/text_layer.h"
#include "text/text_rect.h"
#include "text/text_style.h"

#include <QObject>
#include <QPoint>
#include <QStringList>

namespace frameloom {

class BevelPanel;
class PictureView;
class Workspace;

class TextPreview : public QObject {
    Q_OBJECT
public:
    TextPreview(BevelPanel* page, Workspace& work, ControlBuilder& build);
    // Connects the preview's mouse. Once, after start-up.
    void Connect();

    // Renders the lines in style over the current frame and shows them there.
    void Draw(const QStringList& lines, const TextStyle& style);
    void Clear();
    void ShowBlank(const QImage& blank);
    bool HasPicture() const;
    // The preview's size follows the output size; LARGE fills its frame.
    void FitToSize(FrameSize size);

    // Where the text sits on the preview, in preview pixels; the size toggle
    // puts it back at the top-left corner.
    const TextRect& Placement() const { return placement_; }
    void SetTextOrigin(int left, int top);
    // The text's top-left corner in frame pixels, where insertion draws it.
    QPointF FramePosition() const;
    // The text as Draw last rendered it (picture and mask).
    const TextLayer& RenderedText() const { return rendered_; }
    bool ShowsMoveCursor() const { return drag_.moveCursor; }

    // The preview's mouse, in control coordinates.
    void MousePressed(int x, int y);
    void MouseMoved(int x, int y);
    void MouseReleased();

signals:
    // The user dragged the text to a new place.
    void textMoved();

private:
    QSize frameSize() const;
    // A mouse position relative to the origin of the preview's picture.
    QPoint onPicture(int x, int y) const;

    struct Drag {
        bool dragging = false;
        bool moveCursor = false;
        // The press began on the text (the move cursor was shown): only such
        // a press drags it.
        bool grabbed = false;
        // Where the press took the text, from its top-left corner.
        QPoint grab;
    };

    Workspace& work_;
    PictureView* view_;
    TextRect placement_;
    Drag drag_;
    TextLayer rendered_;
};

}  // namespace frameloom
