#pragma once

// Workspace: what the pages of the main window share. The work itself (mode,
// sources, output sequences, undo history, the effect last applied, the
// frame limit), the services every page calls (the modal seam, the message
// catalogue, the settings) and the copies of counts the control-state
// refresh reads. No widgets: a page that needs another page's controls asks
// that page.
//
// Its signals are the places to hook in what follows the work (a view of the
// unit's panel, a status line): they report what has been shown or changed,
// after the fact.

#include "app/command_id.h"
#include "appcore/message_catalog.h"
#include "appcore/modal_seam.h"
#include "appcore/recent_files.h"
#include "appcore/settings.h"
#include "effects/effect_choice.h"
#include "output/output_sequences.h"
#include "output/undo_history.h"
#include "output/work_mode.h"
#include "source/source_list.h"

#include <QImage>
#include <QObject>

#include <array>
#include <functional>

namespace frameloom {

// The three tabs of the work area, in button order.
enum class SelectedTabIndex : int {
    Source = 0,
    Effect = 1,
    Text = 2,
};

// Reasons of the control-state refresh: which kind of state change to react to.
enum RefreshReason : int {
    kRefreshStartup = 0,
    kRefreshSourcesChanged = 1,
    kRefreshSourcePlayback = 2,
    kRefreshFramesToCreateChanged = 4,
    kRefreshOutputChanged = 8,
    kRefreshOutputPlayback = 16,
    kRefreshSourceFrameShown = 32,
    kRefreshTabChanged = 64,
    kRefreshEffectChanged = 255,
};

// The frame limit of each work mode (link is 1, not 2: one picture per size).
enum FrameLimitValue : int {
    kMovieFrameLimit = 60,
    kStillFrameLimit = 16,
    kLinkFrameLimit = 1,
};

class Workspace : public QObject {
    Q_OBJECT
public:
    explicit Workspace(QObject* parent = nullptr);

    // ---- services ----------------------------------------------------------
    // Every question to the user goes through the seam the window owns.
    [[nodiscard]] ModalSeam& Modal() const { return *modal_; }
    void SetModal(ModalSeam& seam) { modal_ = &seam; }
    // Values of the settings file, read at construction, written on close.
    // The pages keep the written-back values current: the import folder
    // (dirPicIn), the panel-file folder (dirImg), the size toggle's width.
    Settings settings;
    MessageCatalog catalog;
    // The folder every file dialog starts in at start-up (the documents folder).
    QString startFolder;
    // The confirmation dialog's button captions, which the insertion-position
    // dialog shows as its own.
    QString okCaption = QStringLiteral("OK");
    QString cancelCaption = QStringLiteral("CANCEL");
    // The insertion-position question for count output frames, or for count
    // source frames an import adds.
    enum class Inserted { OutputFrames, SourceFrames };
    [[nodiscard]] InsertPosition AskInsertPosition(int count, Inserted what = Inserted::OutputFrames) const;

    // ---- the work ------------------------------------------------------------
    WorkMode workMode = WorkMode::None;
    // The current mode's frame limit (0 until a mode is chosen).
    int frameLimit = 0;
    // The source list; only its current item holds decoded frames.
    SourceList sources;
    // LargeSequence and SmallSequence, the current one and the current frame.
    // After inserting or removing frames the output column updates its range.
    OutputSequences outputSequences;
    // The undo history (depth 10): record before changing pictures of the
    // current sequence or removing frames (delete, clear); Clear() after any
    // other change of its number of frames.
    UndoHistory undo;
    // The desktop's recent files: panel files loaded or saved and sources
    // imported are registered there, and the open dialogs offer them.
    RecentFiles recentFiles;
    // The four choices last applied to all frames; zero at start.
    AppliedEffect appliedEffect;
    // Frames of the current sequence; 1 when it is empty or in link mode.
    [[nodiscard]] int FrameCount() const { return outputSequences.FrameCount(workMode); }
    [[nodiscard]] int CurrentFrame() const { return outputSequences.CurrentFrame(); }
    // The work mode's frame maximum; mode outside 0..2 means the current one.
    [[nodiscard]] int MaxFramesForModeValue(int mode) const;
    // Whether the sequence of size holds what was last saved or loaded (an
    // empty one has nothing to lose). Every framesChanged counts as a change.
    [[nodiscard]] bool OutputSaved(FrameSize size) const;
    [[nodiscard]] bool AllOutputSaved() const { return OutputSaved(FrameSize::Large) && OutputSaved(FrameSize::Small); }
    // Both sequences, as they are now, are what a file holds.
    void MarkOutputSaved();

    // ---- what the control-state refresh reads ---------------------------------
    // Pages bring these up to date before they ask for a refresh.
    int sourceFrameCount = 0;          // S: frames of the source list
    bool sourceViewerHasList = false;  // the source viewer shows a picture
    int largeFrameCount = 0;           // L: frames of LargeSequence
    int smallFrameCount = 0;           // M: frames of SmallSequence
    bool undoAvailable = false;        // U: the undo history holds an entry
    SelectedTabIndex selectedTab = SelectedTabIndex::Source;
    // Copies L, M and U from the sequences and the history.
    void SyncOutputState();
    // Recomputes the controls a kind of change affects (see RefreshReason).
    void RefreshControls(int reason);
    // The window installs the refresh when its pages exist.
    void SetControlRefresh(std::function<void(int reason)> refresh) { refresh_ = std::move(refresh); }

    // ---- which commands are enabled --------------------------------------------
    // Set by the part that owns a command's controls, as the refresh's rules
    // decide, together with the controls; read by the command table.
    [[nodiscard]] bool IsCommandEnabled(CommandId id) const { return commandEnabled_[size_t(id)]; }
    void SetCommandEnabled(CommandId id, bool on) { commandEnabled_[size_t(id)] = on; }

signals:
    // A tab was selected and its pages shown.
    void tabSelected(SelectedTabIndex tab);
    // The output display of size now shows frame (1-based) of its sequence.
    void frameShown(FrameSize size, int frame);
    // Frames of a sequence were added, removed or changed.
    void framesChanged(FrameSize size);
    // The effect or text page (page) drew its preview of the current frame
    // anew. The pages also draw while another tab is shown (when playback
    // ends), so a follower checks page against the selected tab.
    void previewChanged(SelectedTabIndex page, const QImage& picture);
    // The source viewer now shows frame (1-based) of total source frames, of
    // the file fileName; frame 0 and total 0 when there are no sources.
    void sourceFrameShown(int frame, int total, const QString& fileName);
    // A save, load or bulk save ended; text says how ("Saved leaf.qpa, ...").
    void workReported(const QString& text);
    // The panel file file was just saved or loaded: the window now shows it.
    void panelFileUsed(const QString& file);

private:
    ModalSeam* modal_ = nullptr;
    std::function<void(int)> refresh_;
    std::array<bool, kCommandCount> commandEnabled_{};
    // Changes of LargeSequence and SmallSequence so far, and at the last save
    // or load.
    int changes_[2] = {0, 0};
    int savedAt_[2] = {0, 0};
};

}  // namespace frameloom
