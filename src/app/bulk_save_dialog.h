#pragma once

// BulkSaveDialog: the bulk-save dialog. The user picks a folder and a base name
// of at most six bytes (CP932); the stills are written into folder/base as
// base01, base02, ...
//
// On Linux a drive list makes no sense: placeList lists places to start from
// (the home folder, the file-system root and the mounted volumes) and
// folderTree is a folder tree below the chosen place, opened down to the
// chosen folder. folderField shows the tree's current folder and takes a
// typed one: Return there goes to it. A name over six bytes is refused with
// the reason, never cut.
//
// Created once with the main window and reused: folder and base name stay
// from one use to the next. Its own questions (bad folder, empty name,
// existing target) go through the main window's modal seam.

#include "appcore/modal_seam.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace frameloom {

struct MessageCatalog;

class BulkSaveDialog : public QDialog {
    Q_OBJECT
public:
    // seam: gives the window's current modal seam (the window may replace
    // it). catalog: not owned, must outlive the dialog. documentsFolder: the
    // folder the tree starts in.
    BulkSaveDialog(std::function<ModalSeam&()> seam, const MessageCatalog& catalog, const QString& documentsFolder,
                   QWidget* parent = nullptr);

    // Shows the dialog modally (Prepare runs first); the answer carries
    // the folder and base name when OK closed it.
    BulkSaveAnswer Present(const BulkSaveRequest& request);

    [[nodiscard]] QString Folder() const;
    [[nodiscard]] QString BaseName() const;
    // Points the tree at folder (as if the user had chosen it) and copies it
    // into folderField. Places the folder's place in placeList when it has one.
    void SetFolder(const QString& folder);

    // ---- handlers ---------------------------------------------------------
    void Prepare();
    void PlaceChosen();
    void FolderChosen();
    // The key-press rule; true when the typed character may go in.
    [[nodiscard]] bool NameKeyAccepted(QChar typed) const;
    void NameLeft();
    [[nodiscard]] bool NameTooLong() const;
    // Why a name is refused (`DialogMessage`/`BulkNameTooLong`).
    [[nodiscard]] QString NameReason() const;
    // Return in folderField: goes to the typed folder (a leading ~ is the
    // home folder); a path that is no folder is said and nothing moves.
    bool FolderTyped();
    // Validates; closes with OK and returns true when everything is in order.
    bool TryAccept();

    QLabel* folderLabel = nullptr;
    QLineEdit* folderField = nullptr;
    QLabel* nameLabel = nullptr;
    QLineEdit* nameField = nullptr;
    QTreeView* folderTree = nullptr;
    QComboBox* placeList = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void copyFolderToField(const QString& folder);
    void showNameReason(bool refusedKey);
    void showCurrentFolder();
    void fillPlaces();

    std::function<ModalSeam&()> seam_;
    const MessageCatalog& catalog_;
    QFileSystemModel* model_ = nullptr;
    QLabel* nameReason_ = nullptr;
    QString folder_;
};

}  // namespace frameloom
