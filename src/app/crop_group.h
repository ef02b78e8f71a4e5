#pragma once

// CropGroup: the crop group of the source tab's command panel: the start and
// end marking buttons, the frame-size reset and the fixed-aspect box. It
// owns the two crop rectangles (CropEditor) and lets the user mark them on
// the SourceViewer: press a marking button, drag the frame on the viewer,
// press it again to commit the rectangle on the frame shown. The crop frame
// follows every frame and zoom change of the viewer.

#include "app/control_table.h"
#include "generate/crop_editor.h"
#include "output/frame_size.h"

#include <QObject>

#include <memory>

class QCheckBox;

namespace frameloom {

class BevelPanel;
class CreateGroup;
class OutputColumn;
class PictureButton;
class SizeSelector;
class SourcePage;
class SourceViewer;
class StatusBand;
class Workspace;

// Which marking EndMarking ends.
enum class MarkingEnd : int {
    FirstMarking,  // the start rectangle's, else the end rectangle's (a frame is shown)
    BothMarkings,  // both (the output size changes)
    AsClicked,     // both, as clicks would: a disabled button only goes up (import, playback)
};

class CropGroup : public QObject {
    Q_OBJECT
public:
    CropGroup(BevelPanel* commands, Workspace& work, ControlBuilder& build);
    ~CropGroup() override;

    struct Peers {
        SourceViewer& viewer;
        SourcePage& source;
        CreateGroup& create;
        OutputColumn& output;
        StatusBand& status;
        SizeSelector& sizes;
    };
    // The parts it marks on, reads and shows in; connects its controls. Once,
    // after start-up.
    void Connect(const Peers& peers);

    // StartRect and EndRect, the drag on the viewer and the fresh flags.
    CropEditor& Editor() { return editor_; }

    // The marking buttons' handlers: the latch has already changed.
    void MarkStart();
    void MarkEnd();
    // The size reset button: the rectangle being marked back to the frame's size.
    void ResetFrameSize();
    // Ends the marking of a rectangle before something else takes the viewer
    // or the output: its button goes up and the rectangle is committed, as
    // the button's own click would.
    void EndMarking(MarkingEnd how);
    // A rectangle never marked is taken as it stands on the frame shown
    // (the end one only when withEnd).
    void TakeUnmarked(bool withEnd);
    // The start rectangle, committed, moves to the frame the viewer shows,
    // keeping its place and size: a one-frame batch (still and link mode)
    // is cut from the picture the user sees.
    void TakeShownFrame();

    // The viewer's mouse, in viewer pixels.
    void ViewerPressed(int x, int y);
    void ViewerMoved(int x, int y);
    void ViewerReleased();

    // What the source commands ask: both rectangles anew (after an import
    // and a reset); both buttons up without committing and no frame shown
    // (delete and clear of sources); no rectangle beyond the last frame.
    void ResetRects();
    void DropEditing();
    void LimitFrames(int lastFrame);
    // Back to no mode: the buttons off, the fixed aspect ticked.
    void ResetToNoMode();

    // The viewer's frame and zoom changes: before the viewer moves, a shown
    // frame is drawn once more (removed) and one whose button is up stops
    // being shown; after a frame is shown the edited rectangle follows it;
    // around a zoom change the shown frame is removed and drawn again.
    void BeforeViewerMoves();
    void FollowViewer();
    void ZoomChosen(int zoom);
    void BeforeZoom();
    void AfterZoom(bool byUser);

    // The start group (start marking, size reset) and the end button.
    void SetStartEnabled(bool on);
    void SetEndEnabled(bool on);

private:
    class Host;
    // Erases, previews and draws again the rectangle being edited (after the
    // output display was cleared). Nothing when none is edited.
    void redrawEdited();
    // After a size selection: the start rectangle fills the picture in the
    // new frame's shape, unmarked, and the end rectangle is the same.
    void followSize(FrameSize size);

    Workspace& work_;
    SourceViewer* viewer_ = nullptr;
    CropEditor editor_;
    std::unique_ptr<Host> host_;
    PictureButton* startButton_;
    PictureButton* endButton_;
    PictureButton* sizeResetButton_;
    QCheckBox* fixAspectCheck_;
};

}  // namespace frameloom
