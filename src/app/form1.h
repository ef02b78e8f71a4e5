#pragma once

// TForm1: the frameless, shaped 800 × 622 main window. It creates every
// control of every page (each with its window-description name as object name
// and as a member of the same name), runs the construction and start-up
// steps, owns the modal seam, the chrome (drag band, title buttons, lamps,
// tabs, the L/S shortcut) and the control-state refresh.
//
// One class, several source files:
//   form1.cpp                 construction, start-up steps, shutdown
//   form1_layout_chrome.cpp   title buttons, command bar, lamps, tabs, size selector
//   form1_layout_source.cpp   source page and its lower command panel
//   form1_layout_output.cpp   output panels, frame panel, preview buttons
//   form1_layout_effects.cpp  effect page and its lower command panel
//   form1_layout_text.cpp     text page and its lower command panel
//   form1_chrome.cpp          shape, dragging, title buttons, lamps, tab switch, shortcut
//   form1_refresh.cpp         RefreshControls, SetSizeButtons, the command groups
//   form1_<page>.cpp          the page owners' handlers (see the marked sections)
//
// For the page owners:
// - Add handler declarations and state only inside your marked section below.
// - Connect your controls' signals in your connect<Page>Handlers() hook; the
//   constructor calls every hook once, at its very end: after all controls
//   exist and the start-up steps have run (so the start-up's own selections
//   fire none of your handlers). Nothing else connects your controls. Set up
//   your page's state there too (the crop records, the sequences, ...).
// - Captions: every captioned control has a `text` property (labels, buttons,
//   check boxes and BevelPanel caption strips), hints are tool tips, selector
//   items are combo-box items; the message catalogue fills them by object name.
// - Every question to the user goes through Modal() (app/modal_seam.h).
// - Before you call RefreshControls, bring the state it reads up to date (the
//   "state read by RefreshControls" block): work mode, frame limit, counts,
//   undo. The playing flags are the latches of the play buttons:
//   abbInFramePlay->isChecked() (source viewer playing) and abbOutPrePlay->isChecked()
//   (output preview playing).
// - The size selector's enabled state is SozaiPnl3->InputEnabled() (set by
//   SetSizeButtons). Qt's own enabled state of that panel stays on, so that
//   its two buttons can show their own enabled states.
//
// Roles of the caption controls whose place the layout chooses:
//   source page   Label1 frame-number caption, Label2 zoom caption, Label5 "%"
//                 after the zoom list; Panel12 the navigation strip under the
//                 viewing area PanelIn
//   source lower  Panel6 crop group caption, Panel28 creation group caption,
//                 Label3 frames-to-create caption, Label4 pattern caption,
//                 Label10 frame limit
//   output        Panel29 output header, Panel30 frame-panel caption,
//                 LargeLbl2 / SmallLbl2 captions of the LARGE and SMALL panels
//   effect page   Panel18 effect group, Panel14 effect caption, Panel19
//                 strength caption, Panel16 dithering caption, DecColorPnl
//                 reduction caption, Label8 / Panel33 captions of the previews
//                 LeadEfColor / LeadEfMono (in Panel22 / Panel24 in EffectPnl3)
//   text page     Label11 text, Label12 font, Label16 size, Label17 colour,
//                 Label19 decoration, Panel15 rotation caption; Panel26 holds
//                 the text preview LeadFont in TextPnl3, Panel27 the style group

#include "app/command_bar.h"
#include "app/control_table.h"
#include "app/effects_page.h"
#include "app/output_column.h"
#include "app/output_player.h"
#include "app/page_tabs.h"
#include "app/size_selector.h"
#include "app/status_band.h"
#include "app/text_page.h"
#include "app/text_preview.h"
#include "app/workspace.h"
#include "effects/apply_to_all.h"
#include "engine/imaging_engine.h"
#include "generate/crop_editor.h"
#include "generate/random_source.h"
#include "output/frame_size.h"
#include "output/output_playback.h"
#include "output/output_sequences.h"
#include "output/undo_control.h"
#include "output/work_mode.h"
#include "source/frame_control.h"
#include "source/import_rules.h"
#include "text/text_layer.h"
#include "text/text_rect.h"
#include "text/text_style.h"
#include "ui/size_shortcut.h"
#include "ui/window_drag.h"

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QPlainTextEdit;
class QSlider;
class QTimer;

namespace frameloom {

class PictureView;
class TAllSaveDlg;
class QtModalSeam;
class TConfirm;
class PictureButton;
class BevelPanel;
class UpDown;

// Which marking EndCropMarking ends.
enum class MarkingEnd : int {
    FirstMarking,   // the start rectangle's, else the end rectangle's (a frame is shown)
    BothMarkings,   // both (the output size changes)
    AsClicked,      // both, as clicks would: a disabled button only goes up (import, playback)
};

// The command groups RefreshControls sets as a whole.
enum class CommandGroup : int {
    Mode,
    SourceDelete,
    Load,
    Save,
    SourcePlay,
    Start,
    Execute,
    Apply,
    OutputPlay,
    OutputEdit,
    SmallEdit,
    Undo,
};

class TForm1 : public QWidget {
    Q_OBJECT
    // First, so that the members below may refer to them.
    Workspace work_;
    ControlTable controls_;

public:
    // Builds every control, runs the construction steps, connects the page
    // owners' handlers and runs the start-up steps. seam: the modal seam to
    // use; null installs the real dialogs.
    explicit TForm1(std::unique_ptr<ModalSeam> seam = nullptr, QWidget* parent = nullptr);
    ~TForm1() override;

    // What the pages share, and the table of the controls by catalogue key.
    Workspace& Work() { return work_; }
    const ControlTable& Controls() const { return controls_; }
    // The window's parts.
    CommandBar& Commands() { return *commandBar_; }
    PageTabs& Tabs() { return *tabs_; }
    SizeSelector& Sizes() { return *sizeSelector_; }
    StatusBand& Status() { return *statusBand_; }
    OutputColumn& Output() { return *output_; }
    OutputPlayer& Player() { return *player_; }
    EffectsPage& Effects() { return *effects_; }
    TextPage& Text() { return *text_; }

    // ---- shared services ------------------------------------------------
    void SetModalSeam(std::unique_ptr<ModalSeam> seam);
    // The real seam when it is installed (null under a test's seam): owners
    // register their dialogs as its presenters in their connect hooks.
    QtModalSeam* RealModalSeam() const { return realModal_; }

    // Scratch pictures shared by the commands; every command sets what it
    // reads, nothing survives in them between commands.
    ImagingEngine LeadGrWk;
    ImagingEngine LeadWk1;
    ImagingEngine LeadWk2;

    // ---- control-state refresh ------------------------------------------
    // Recomputes the command groups affected by reason; other values do nothing.
    void RefreshControls(int reason);
    // Sets the enabled state of every control of the group (and its labels).
    void SetGroup(CommandGroup group, bool value);
    // The end-position button through the end-button rule.
    void SetEndButton(bool requested);
    // Current size: LARGE while LargeBtn is down.
    bool LargeIsCurrent() const;
    // Frames of the current sequence (C).
    int CurrentFrameCount() const { return LargeIsCurrent() ? work_.largeFrameCount : work_.smallFrameCount; }

    // ---- chrome ---------------------------------------------------------
    // Shows the tab's pages and hides the others.
    void SelectTab(SelectedTabIndex tab);
    // The window's shape as built from the wallpaper (empty when shaping failed).
    const QRegion& WindowShape() const { return shape_; }
    const QImage& Wallpaper() const { return wallpaper_; }
    QRgb KeyColor() const { return keyColor_; }
    // Reacts to a key press as the window's shortcut handler does: asks the
    // size toggle for the size and returns it (None when the key is not a
    // shortcut in the current state). The key is never consumed.
    SizeShortcut HandleShortcutKey(int key);

    // ---- controls: page panels ----------------------------------------
    BevelPanel* SozaiPnl = nullptr;
    BevelPanel* EffectPnl = nullptr;
    BevelPanel* TextPnl = nullptr;
    BevelPanel* SozaiPnl2 = nullptr;
    BevelPanel* EffectPnl2 = nullptr;
    BevelPanel* TextPnl2 = nullptr;

    // ---- controls: source page -----------------------------------------
    BevelPanel* PanelIn = nullptr;
    BevelPanel* Panel10 = nullptr;
    PictureView* LeadIn = nullptr;
    BevelPanel* Panel12 = nullptr;
    QLabel* Label1 = nullptr;
    QSlider* tbInFrame = nullptr;
    QLineEdit* FrmNo = nullptr;
    UpDown* FrmNoUpDn = nullptr;
    PictureButton* abbInFramePlay = nullptr;
    PictureButton* abbInFrameStop = nullptr;
    PictureButton* abbInFrameBack = nullptr;
    PictureButton* abbInFrameNext = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cbScale = nullptr;
    QLabel* Label5 = nullptr;
    QTimer* TimerIn = nullptr;
    // lower panel: crop and creation
    BevelPanel* Panel6 = nullptr;
    PictureButton* abbCutS = nullptr;
    PictureButton* abbCutE = nullptr;
    PictureButton* abbAreaResize = nullptr;
    QCheckBox* ckFix = nullptr;
    BevelPanel* Panel28 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* MkFrm = nullptr;
    UpDown* udGetFrm = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* cbCutK = nullptr;
    PictureButton* abbExecute = nullptr;

    // ---- source page (owner: source) ----
    // Connects the source page's controls (mode buttons, import, delete and
    // clear, the viewer and its navigation).
    void connectSourceHandlers();
    // Empties sources and sequences; with toNone returns to no mode. Run by
    // the refresh's return to no mode.
    void ResetWork(bool toNone);

    // The work mode the import saw when it last ran (a change means the mode
    // has just been switched).
    WorkMode PreviousMode = WorkMode::None;
    // Where the picture open dialog starts: the documents folder, then the
    // folder of the last file added.
    QString SourceFolder;
    // The clock of the engine loader's completion wait; null: the system's.
    ImportClock* importClock = nullptr;

    // A mode button (byUser false: switch and lay out without importing).
    void ModeButton(WorkMode mode, bool byUser);
    // Import (byUser false: apply the layout only).
    void Import(bool byUser);
    void DeleteSource();
    void ClearSources();
    // FrameLimit and the frames-to-create field; frames 0 takes fallback (or
    // limit when fallback is 0).
    void SetFrameLimit(int limit, int frames, int fallback);

    // Source viewer and navigation.
    void SetSourceRange(int max);
    void GoToSourceFrame(int n);
    void ShowSourceFrame();                  // FrmNo's change handler
    void DisplaySourceFrame(bool fromZoomList);
    void ZoomChanged(QObject* sender);       // cbScale's change handler
    void SelectZoomItem(const QString& text);
    void SelectZoomNearest(int zoom);
    // The number selected in cbScale; 100 when the entry is not a positive number.
    int SelectedZoom() const;
    void tbInFrameOnChange();
    void abbInFramePlayClick();
    void abbInFrameStopClick();
    void abbInFrameBackClick();
    void abbInFrameNextClick();
    void timerInOnTimer();
    void frmNoExit();
    void FrmNoKeyUp();
    void FrmNoUpDnClick(bool up);

    // What the source page asks of the crop editor. The crop page fills these
    // in its connect hook; an empty one means there is nothing to do.
    struct SourceCropHooks {
        std::function<void()> resetCropRects;     // after an import and a reset
        // Delete and clear of sources: both marking buttons up without
        // committing, both rectangles not shown, both "fresh".
        std::function<void()> dropEditing;
        // A rectangle whose Frame is above lastFrame gets lastFrame.
        std::function<void(int lastFrame)> limitFrames;
        // Before the viewer moves to another frame: a shown frame is drawn
        // once more (removed); a rectangle whose button is up stops being shown.
        std::function<void()> hideShownFrames;
        // After a frame is shown: the edited rectangle is clamped, centred,
        // previewed, drawn and takes the new frame number.
        std::function<void()> followViewer;
        // The user chose zoom while a marking button is down.
        std::function<void(int zoom)> zoomChosen;
        // Around a zoom change: the edited rectangle's frame is removed before
        // and (clamped when the user chose) previewed and drawn after.
        std::function<void()> beforeZoom;
        std::function<void(bool byUser)> afterZoom;
    };
    SourceCropHooks sourceCropHooks;

private:
    // form1_source_links.cpp
    void ResetCropRects();
    void DropCropEditing();
    void LimitCropFrames(int lastFrame);
    void StopOutputPreview();
    void ClearOutputSequences();
    void ShowOutputFrame();
    // Reads a text of the message file anew (the delete button's hint).
    QString ReadMessageText(const QString& section, const QString& key) const;

public:
    // ---- end source page ----

    // ---- output sequences, playback, files (owner: output) ----
    // Connects the output column, the preview buttons, save, load and bulk save.
    void connectOutputHandlers();
    // Where the panel-file dialogs start; the folder of the last panel file.
    QString PanelFileFolder;
    // The bulk-save dialog, created once (child of the window).
    TAllSaveDlg* AllSaveDlg = nullptr;
    void abbFSaveClick();
    void abbFLoadClick();
    void abbFSaveAllClick();
    void SaveAllStills();

    // helpers of the output handlers
    void connectFileHandlers();
    void installBulkSavePresenter();
    void setPanelFileFolder(const QString& file);
    void loadPanelFile();
    void SwitchWorkModeForLoad(WorkMode mode);
    QString saveFilter_;
    QString saveSuffix_;
    QString loadSuffix_;
    // ---- end output ----

    // ---- crop and generation (owner: generate) ----
    // Connects the crop buttons, the viewer's mouse, the frames-to-create
    // field and the create button.
    void connectGenerateHandlers();

    // StartRect and EndRect, the drag on the viewer and the fresh flags.
    CropEditor cropEditor;
    // The dissolve's random numbers (seeded from the whole-second clock);
    // tests install a seeded one.
    std::unique_ptr<RandomSource> dissolveRandom;

    // Click handlers: the marking buttons' latch has already changed.
    void abbCutSClick();         // MarkStart
    void abbCutEClick();         // MarkEnd
    void ckFixClick();           // FixAspect
    void abbAreaResizeClick();   // ResetFrameSize
    void LeadInOnMDown(int x, int y);
    void LeadInOnMMove(int x, int y);
    void LeadInOnMUp(int x, int y);
    void abbExecuteClick();      // Execute
    // Cuts, generates and inserts one batch into the current sequence;
    // false when refused (frame limit, cancelled position, nothing to cut).
    bool Generate();
    void MkFrmChange();
    void MkFrmExit();
    void MkFrmKeyUp();

    // For the other pages.
    // Sets the marking button up (when down) and commits its rectangle.
    bool ReleaseCropButton(CropButton which);
    // Ends the marking of a rectangle before something else takes the viewer
    // or the output: its button goes up and the rectangle is committed, as
    // the button's own click would.
    void EndCropMarking(MarkingEnd how);
    // Erases, previews and draws again the rectangle being edited (after
    // the output display was cleared). Nothing when none is edited.
    void RedrawEditedCrop();
    // After a size selection: the start rectangle (0, 0)-(w-1, h-1) of
    // image size w × h, unmarked, copied to the end rectangle.
    void ResetCropToSize(QSize startRect);
    // StartPosLbl / EndPosLbl from the rectangles.
    void UpdatePosLabels();
    // Toggles r's frame on LeadIn; ShowCropPreview shows r cut and scaled
    // in the current sequence's display.
    void DrawCropFrame(const CropRect& r);
    void ShowCropPreview(const CropRect& r);
    // The crop frame as shown on LeadIn (none when no frame is drawn).
    const std::optional<CropFrameShape>& DrawnCropFrame() const { return drawnCropFrame_; }
    // Forgets the drawn frame as a repaint of the viewer does.
    void WipeCropFrame();

    std::unique_ptr<CropHost> cropHost_;
    std::optional<CropFrameShape> drawnCropFrame_;
    void renderCropFrame();
    void connectCropHandlers();       // form1_crop.cpp
    void installSourceCropHooks();
    void connectFramesToCreate();     // form1_generate.cpp
    // ---- end crop and generation ----

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // construction (form1.cpp)
    void runConstructionSteps();
    void runStartupSteps();
    void loadMessageCatalog();
    void createConfirmDialog();
    void writeSettingsBack();

    // layout (form1_layout_*.cpp)
    void createChrome();
    void createSourcePage();
    void loadArtwork();

    // chrome (form1_chrome.cpp)
    void applyWindowShape();
    void applyChromeColors();
    void connectChrome();

    // refresh (form1_refresh.cpp)
    void refreshStepR();

    std::unique_ptr<CommandBar> commandBar_;
    std::unique_ptr<PageTabs> tabs_;
    std::unique_ptr<SizeSelector> sizeSelector_;
    std::unique_ptr<StatusBand> statusBand_;
    std::unique_ptr<OutputColumn> output_;
    std::unique_ptr<OutputPlayer> player_;
    std::unique_ptr<EffectsPage> effects_;
    std::unique_ptr<TextPreview> textPreview_;
    std::unique_ptr<TextPage> text_;
    std::unique_ptr<ModalSeam> modal_;
    QtModalSeam* realModal_ = nullptr;
    // Created at start-up, released by the close handler (or with the window).
    std::unique_ptr<TConfirm> confirm_;
    QImage wallpaper_;
    QRgb keyColor_ = 0;
    QRegion shape_;
    WindowDragger dragger_{this};
    bool quitConfirmed_ = false;
};

}  // namespace frameloom
