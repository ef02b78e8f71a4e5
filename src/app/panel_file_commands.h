#pragma once

// PanelFileCommands: save, load and the bulk save of stills. Save writes the
// kind the mode and size call for (or the one the typed name names); load
// offers the kinds that fit, switches the mode and size to the file's kind
// and inserts its pictures where the user says; bulk save writes every still
// of the current sequence into a new folder. The choice of kind, filters and
// insertion points is the output library's; the files are written and read
// by the panel-file library.

#include "output/panel_file_filters.h"
#include "output/panel_load.h"
#include "panelfile/panel_file_kind.h"

#include <QObject>
#include <QString>

#include <optional>

class QWidget;

namespace frameloom {

class OutputColumn;
class SizeSelector;
class SourceCommands;
class BulkSaveDialog;
class PageStack;
class Workspace;

class PanelFileCommands : public QObject {
    Q_OBJECT
public:
    PanelFileCommands(QWidget* window, Workspace& work);
    // The parts a load lays out; makes the bulk-save dialog. Once, after
    // start-up.
    void Connect(OutputColumn& output, SizeSelector& sizes, SourceCommands& sources, PageStack& pages);

    void Save();
    void Load();
    void SaveAllStills();

    // Where the panel-file dialogs start: the documents folder, then the
    // folder of the last panel file.
    [[nodiscard]] const QString& PanelFileFolder() const { return panelFileFolder_; }

private:
    // What a load read and inserted, for the window to show.
    struct LoadedFile {
        PanelFileStatus code = PanelFileStatus::Ok;
        std::optional<LoadInsertion> end;  // where the pictures went
        QString partlyRead;                // the caution of a file read in part
    };
    void loadPanelFile();
    // The panel-file dialog with the kinds that fit; none when cancelled.
    std::optional<QString> askPanelFile(bool replacePair);
    // Asks where the pictures go, reads the file under the progress window
    // and inserts its pictures in the mode and size of kind (the file's, as
    // LoadTargetFor found it), marked as saved when they are alone in the
    // output; none when the place or the reading was cancelled.
    std::optional<LoadedFile> readAndInsert(const QString& file, int pictures, bool replacePair, bool alone,
                                            const std::optional<PanelFileTarget>& kind);
    void showLoaded(const LoadedFile& loaded);
    void setPanelFileFolder(const QString& file);
    // The real seam shows the bulk-save dialog; the window may have been
    // given a new seam since the last time.
    void installBulkSavePresenter();

    QWidget* window_;
    Workspace& work_;
    OutputColumn* output_ = nullptr;
    SizeSelector* sizes_ = nullptr;
    SourceCommands* sources_ = nullptr;
    PageStack* pages_ = nullptr;
    BulkSaveDialog* bulkSaveDialog_ = nullptr;
    QString panelFileFolder_;
    // The filters and suffixes the dialogs offered last.
    QString saveFilter_;
    QString saveSuffix_;
    QString loadSuffix_;
};

}  // namespace frameloom
