#pragma once

// TextPage: the text tab. Up to five lines of text (wrapped lines count) in a
// face, size, style, colour, decoration and rotation, previewed over the
// current frame (TextPreview); its command panel inserts the text into the
// current frame or a range of frames and takes the last change back, and
// chooses how the text moves over the frames it goes into, with the frames a
// played preview of the motion runs over.

#include "app/control_table.h"
#include "app/text_motion_group.h"
#include "output/frame_size.h"
#include "text/dot_fonts.h"
#include "text/text_style.h"

#include <QObject>
#include <QStringList>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QSlider;

namespace frameloom {

class BevelPanel;
class OutputColumn;
class OutputPlayer;
class PictureButton;
class TextPreview;
class UpDown;
class Workspace;

class TextPage : public QObject {
    Q_OBJECT
public:
    TextPage(BevelPanel* page, BevelPanel* commands, Workspace& work, TextPreview& preview, ControlBuilder& build);
    // The output it draws over and follows; connects its controls. Once, after start-up.
    void Connect(OutputColumn& output, OutputPlayer& player);

    TextPreview& Preview() { return preview_; }
    // The preview drawn anew (the tab switch, the end of playback, any change
    // of the text or its look).
    void Draw();
    // The lines drawn and inserted: the memo's lines as it displays them
    // (wrapped lines count), the first kRenderLineLimit of them.
    [[nodiscard]] QStringList TextLines() const;
    [[nodiscard]] TextStyle CurrentStyle() const;

    // How the text moves, over which frames, and its playback.
    TextMotionGroup& Motion() { return *motion_; }

    // Start-up: the installed faces (the message file's default face chosen),
    // the first colour and decoration, and the owner-drawn colour list in
    // place of the plain one.
    void FillFontList(const QString& defaultFace);
    void SelectFirstItems();
    void SelectFirstColour();
    void UseColourSwatches();

    // The size field's rule when it is left.
    void SizeFieldLeft();
    void InsertIntoCurrentFrame();
    // Asks which frames, then inserts into them.
    void ChooseFramesAndInsert();
    // Frames start..end, 1-based and inclusive; an empty range changes none.
    void InsertIntoRange(int start, int end);

    // The insertion group (with the effect page's apply) and undo.
    void SetInsertEnabled(bool on);
    void SetUndoEnabled(bool on);

private:
    // The width the memo wraps its lines at, and the lines text makes there.
    [[nodiscard]] double lineWidth() const;
    [[nodiscard]] int lineCount(const QString& text) const;
    void showAngle();
    void memoChanged();
    void sizeFieldChanged();
    void followSize(FrameSize size);
    // The size field's rule for the face chosen: points, or a dot font's
    // pixel sizes; the points last used come back with an outline face.
    void followFace();
    void motionChosen();

    Workspace& work_;
    TextPreview& preview_;
    OutputColumn* output_ = nullptr;
    QPlainTextEdit* memo_;
    QComboBox* plainColourList_;
    QComboBox* colourList_;
    QComboBox* decorationList_;
    QSlider* angleSlider_;
    QLabel* angleValue_;
    QListWidget* fontList_;
    QLineEdit* sizeField_;
    UpDown* sizeSpinner_;
    QCheckBox* boldCheck_;
    QCheckBox* italicCheck_;
    QCheckBox* underlineCheck_;
    QCheckBox* strikeOutCheck_;
    PictureButton* insertButton_;
    PictureButton* insertRangeButton_;
    PictureButton* undoButton_;
    QLabel* sizeUnit_;
    // Made after the insertion buttons, so the keyboard reaches it after them.
    std::unique_ptr<TextMotionGroup> motion_;
    FontSizeRule sizeRule_;
    int pointSize_ = kFontSizeDefault;
    bool memoEnforcing_ = false;
    // The memo's text after the last change it kept: the line limit compares
    // an edit with it.
    QString memoText_;
};

}  // namespace frameloom
