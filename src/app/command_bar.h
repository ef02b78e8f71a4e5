#pragma once

// CommandBar: the two title buttons at the top right (minimise, close) and
// the command bar under the drag band: the work modes, delete and clear of
// sources, help, the web page, exit, load, save and the bulk save of stills,
// with the labels under them. Help, the web page, exit, minimise and close it
// carries out itself; the other commands it reports to the pages they
// belong to.

#include "app/work_mode_buttons.h"

#include <QObject>

class QAction;
class QLabel;
class QMenu;

namespace frameloom {

class PictureButton;
class Workspace;

class CommandBar : public QObject {
    Q_OBJECT
public:
    CommandBar(QWidget* window, Workspace& work, ControlBuilder& build);

    WorkModeButtons& Modes() { return modes_; }

    // The enabled states of the command groups, with the labels under them.
    void SetModesEnabled(bool on);
    void SetSourceCommandsEnabled(bool on);  // delete and clear of sources
    void SetLoadEnabled(bool on);
    void SetSaveEnabled(bool on);
    // The bulk save of stills: shown in still mode only, enabled apart.
    void SetSaveAllEnabled(bool on);
    void SetSaveAllShown(bool shown);
    // The bulk-save button alone, on leaving still mode (its label is
    // hidden outside still mode and keeps its look).
    void DisableSaveAllButton();
    void SetDeleteSourceHint(const QString& hint);
    // The help button's menu under the button.
    void ShowHelpMenu();
    // The help menu's items, as the message file names them.
    void SetHelpCaptions(const QString& help, const QString& about);

private:
    Workspace& work_;
    QWidget* window_;
    PictureButton* minimizeButton_;
    PictureButton* closeButton_;
    WorkModeButtons modes_;
    PictureButton* deleteSourceButton_;
    PictureButton* clearSourcesButton_;
    PictureButton* helpButton_;
    PictureButton* webPageButton_;
    PictureButton* exitButton_;
    PictureButton* loadButton_;
    PictureButton* saveButton_;
    PictureButton* saveAllButton_;
    QLabel* deleteSourceLabel_;
    QLabel* clearSourcesLabel_;
    QLabel* loadLabel_;
    QLabel* saveLabel_;
    QLabel* saveAllLabel_;
    QAction* helpItem_;
    QAction* aboutItem_;
};

}  // namespace frameloom
