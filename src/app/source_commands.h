#pragma once

// SourceCommands: the commands of the command bar that concern the sources:
// the three work modes (a change of mode throws the work away, after asking
// when output frames exist), the import of pictures and clips into the
// source list through the picture open dialog, and the deletion and clearing
// of sources. A mode switch lays out every part of the window for the mode.

#include "output/work_mode.h"
#include "source/import_rules.h"

#include <QObject>
#include <QString>

#include <optional>

namespace frameloom {

class CommandBar;
class CreateGroup;
class CropGroup;
class OutputColumn;
class OutputPlayer;
class TabButtons;
class SizeSelector;
class SourcePage;
class StatusBand;
class Workspace;

class SourceCommands : public QObject {
    Q_OBJECT
public:
    explicit SourceCommands(Workspace& work);

    struct Peers {
        CommandBar& commands;
        TabButtons& tabs;
        SizeSelector& sizes;
        StatusBand& status;
        SourcePage& source;
        CropGroup& crop;
        CreateGroup& create;
        OutputColumn& output;
        OutputPlayer& player;
    };
    // The parts a mode switch lays out. Once, after start-up.
    void Connect(const Peers& peers);

    // A mode button (byUser false: switch and lay out without importing, as
    // a panel-file load does).
    void SwitchMode(WorkMode mode, bool byUser);
    // The import (byUser false: the mode's layout only).
    void Import(bool byUser);
    // Empties sources and sequences; with toNone returns to no mode.
    void ResetWork(bool toNone);
    void DeleteSource();
    void ClearSources();
    // The Delete all button: asks first while output frames exist, since
    // they can no longer be made again from these sources.
    void ClearSourcesByUser();

    // Where the picture open dialog starts: the documents folder, then the
    // folder of the last file added. It is the settings' import folder
    // (`DirPicIn`), which the close handler writes back.
    [[nodiscard]] const QString& SourceFolder() const;
    // The clock of the import's completion wait; null: the system's.
    void SetImportClock(ImportClock* clock) { importClock_ = clock; }

private:
    // No sources, no output frames: what a cancelled import goes back from.
    [[nodiscard]] bool nothingLoaded() const;
    // The picture open dialog and the import's limits: the files chosen,
    // an empty list for a cancel that leaves the mode's layout, none to stop.
    std::optional<QStringList> askSources();
    // Test-loads the chosen files, then adds those that loaded to the source
    // list before or after the current item and tells which could not be.
    void addSources(const QStringList& chosen, bool before);
    void addSource(const QString& name, bool before);

    Workspace& work_;
    std::optional<Peers> p_;
    // The work mode the import saw when it last ran (a change means the mode
    // has just been switched).
    WorkMode previousMode_ = WorkMode::None;
    ImportClock* importClock_ = nullptr;
};

}  // namespace frameloom
