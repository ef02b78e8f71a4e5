/*
 * Asks for a folder and a base name, and keeps three views of the folder in step: the path field,
 * the list of places and the tree. SetFolder is the common way in for a start folder, a chosen
 * place or a typed path; a click in the tree updates only folder_ and the field. Names are checked
 * twice, key by key in eventFilter and as a whole in TryAccept, since text can also arrive without
 * key presses. Present refreshes the dialog, runs it and reads the answer from the fields, not
 * from folder_.
 */
#include "app/bulk_save_dialog.h"

#include "appcore/message_catalog.h"
#include "appcore/messages.h"
#include "output/bulk_save_name.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>

namespace frameloom {

// Text indexes of the SaveAllMsg section.
enum SaveAllText : int {
    kSaveAllCaption = 0,
    kSaveAllFolderLabel = 1,
    // The values are positions in the catalogue, so the gap before this one has to stay.
    kSaveAllNameLabel = 3,
    kSaveAllOk = 4,
    kSaveAllCancel = 5,
    kSaveAllNoFolder = 6,
    kSaveAllNoName = 7,
    kSaveAllTargetExists = 8,
};

BulkSaveDialog::BulkSaveDialog(std::function<ModalSeam&()> seam, const MessageCatalog& catalog,
                               const QString& documentsFolder, QWidget* parent)
    : QDialog(parent), seam_(std::move(seam)), catalog_(catalog)
{
    setObjectName("AllSaveDlg");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);

    folderLabel = new QLabel(this);
    folderLabel->setObjectName("Label1");
    folderField = new QLineEdit(this);
    folderField->setObjectName("EdFolder");
    // A typed path and Return go to that folder.
    folderField->installEventFilter(this);
    nameLabel = new QLabel(this);
    nameLabel->setObjectName("Label3");
    nameField = new QLineEdit(this);
    nameField->setObjectName("EdFileName");
    nameField->installEventFilter(this);
    // Why a name is refused, under the field while it is.
    nameReason_ = new QLabel(this);
    nameReason_->setObjectName("NameReason");
    nameReason_->setStyleSheet(QStringLiteral("color: #b00000"));
    nameReason_->setWordWrap(true);
    nameReason_->hide();
    placeList = new QComboBox(this);
    placeList->setObjectName("DriveCombo");
    folderTree = new QTreeView(this);
    folderTree->setObjectName("DirectoryList");
    okButton = new QPushButton(this);
    okButton->setObjectName("OkBtn");
    okButton->setDefault(true);
    cancelButton = new QPushButton(this);
    cancelButton->setObjectName("CancelBtn");

    model_ = new QFileSystemModel(this);
    // Folders only, as no file can be chosen here; without NoDotAndDotDot each level would also
    // list itself and its parent.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_->setRootPath(QDir::rootPath());
    folderTree->setModel(model_);
    // Column 0 holds the name; the model's other columns, such as size and date, are hidden.
    for (int column = 1; column < model_->columnCount(); ++column)
        folderTree->hideColumn(column);
    folderTree->header()->hide();
    folderTree->setMinimumSize(320, 240);

    auto* grid = new QGridLayout(this);
    grid->addWidget(folderLabel, 0, 0);
    grid->addWidget(folderField, 0, 1);
    grid->addWidget(placeList, 1, 1);
    grid->addWidget(folderTree, 2, 1);
    grid->addWidget(nameLabel, 3, 0);
    grid->addWidget(nameField, 3, 1);
    grid->addWidget(nameReason_, 4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    grid->addLayout(buttons, 5, 0, 1, 2);

    // The places must be listed before the first SetFolder, which looks for the folder's place
    // among them.
    fillPlaces();
    // activated comes only from the user's choice, so the setCurrentIndex call in SetFolder does
    // not lead back here.
    connect(placeList, &QComboBox::activated, this, [this] { PlaceChosen(); });
    // The model reads folders in the background: once the way down to the
    // chosen folder is read, show the folder again.
    connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
        const QString path = QDir::cleanPath(loaded);
        // The loaded path matters if it is the folder itself or lies above it. The added slash
        // makes /home/user a parent of /home/user/clips but not of /home/user2, and the root,
        // which already ends in one, does not get a second.
        if (folder_ == path || folder_.startsWith(path.endsWith('/') ? path : path + '/'))
            showCurrentFolder();
    });
    connect(folderTree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { FolderChosen(); });
    connect(okButton, &QPushButton::clicked, this, [this] { TryAccept(); });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(nameField, &QLineEdit::editingFinished, this, [this] { NameLeft(); });
    // Any edit ends the message about a refused key; the message stays only while the new text is
    // itself too long.
    connect(nameField, &QLineEdit::textChanged, this, [this] { showNameReason(false); });

    // The tree starts in the documents folder.
    SetFolder(documentsFolder.isEmpty() ? QDir::homePath() : documentsFolder);
}

void BulkSaveDialog::fillPlaces()
{
    // This also drops the current entry, so Prepare calls SetFolder afterwards to choose it again.
    placeList->clear();
    QStringList seen;
    auto add = [&](const QString& label, const QString& path) {
        const QString clean = QDir::cleanPath(path);
        // Home and root are added first, so a volume mounted at either path is not listed again.
        // The path is compared in its clean form, and a path that is not a folder is left out.
        if (clean.isEmpty() || seen.contains(clean) || !QFileInfo(clean).isDir())
            return;
        seen << clean;
        placeList->addItem(label, clean);
    };
    add(QDir::homePath(), QDir::homePath());
    add(QDir::rootPath(), QDir::rootPath());
    // Read-only volumes are skipped because the chosen folder is there to be written to.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && !volume.isReadOnly())
            add(volume.rootPath(), volume.rootPath());
}

QString BulkSaveDialog::Folder() const
{
    // The text as shown, with native separators, which may be a path typed but not yet visited;
    // Present converts the separators for its answer.
    return folderField->text();
}

QString BulkSaveDialog::BaseName() const
{
    return nameField->text();
}

void BulkSaveDialog::copyFolderToField(const QString& folder)
{
    folderField->setText(QDir::toNativeSeparators(folder));
    folderField->end(false);  // keep the end of a long path in view
}

void BulkSaveDialog::SetFolder(const QString& folder)
{
    folder_ = QDir::cleanPath(folder);
    // The place: the longest entry of placeList that holds the folder.
    int best = -1;
    // Starts below any real length, so the first place that holds the folder is taken. For
    // /home/user/clips both / (length 1) and /home/user (length 10) match, and the longer one wins
    // whatever their order in the list.
    qsizetype bestLength = -1;
    for (int i = 0; i < placeList->count(); ++i) {
        const QString place = placeList->itemData(i).toString();
        const bool holds = folder_ == place || folder_.startsWith(place.endsWith('/') ? place : place + '/');
        if (holds && place.size() > bestLength) {
            best = i;
            bestLength = place.size();
        }
    }
    // When no place holds the folder, the list and the tree's root stay as they were, but the
    // field still gets the path.
    if (best >= 0) {
        placeList->setCurrentIndex(best);
        // The tree shows the chosen place, as a drive's folder tree would.
        const QString place = placeList->itemData(best).toString();
        model_->setRootPath(place);
        folderTree->setRootIndex(model_->index(place));
    }
    showCurrentFolder();
    copyFolderToField(folder_);
}

void BulkSaveDialog::showCurrentFolder()
{
    // A path the model cannot find gives an invalid index and leaves the tree alone; the
    // directoryLoaded handler tries again as folders are read.
    const QModelIndex index = model_->index(folder_);
    if (!index.isValid())
        return;
    // Open the way down to the folder, so that the tree shows it.
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        folderTree->expand(up);
    // Changing the current entry runs FolderChosen through currentChanged, which sets folder_ and
    // the field from the same index.
    folderTree->setCurrentIndex(index);
    folderTree->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void BulkSaveDialog::Prepare()
{
    setWindowTitle(catalog_.SaveAllText(kSaveAllCaption));
    folderLabel->setText(catalog_.SaveAllText(kSaveAllFolderLabel));
    nameLabel->setText(catalog_.SaveAllText(kSaveAllNameLabel));
    okButton->setText(catalog_.SaveAllText(kSaveAllOk));
    cancelButton->setText(catalog_.SaveAllText(kSaveAllCancel));
    // Volumes may have come or gone since the last showing, so the list is rebuilt before
    // SetFolder matches the folder against it.
    fillPlaces();
    SetFolder(folder_);
    nameField->setFocus();
}

void BulkSaveDialog::PlaceChosen()
{
    const QString place = placeList->currentData().toString();
    if (!place.isEmpty())
        SetFolder(place);
}

void BulkSaveDialog::FolderChosen()
{
    // currentChanged can also report that nothing is current; the path is then empty and the last
    // folder is kept.
    const QString path = model_->filePath(folderTree->currentIndex());
    if (path.isEmpty())
        return;
    folder_ = QDir::cleanPath(path);
    copyFolderToField(folder_);
}

bool BulkSaveDialog::NameKeyAccepted(QChar typed) const
{
    // A typed character replaces the selection, so only the rest counts.
    QString kept = nameField->text();
    // With "bc" selected in "abcd", the new character is judged against "ad", so a full name can
    // still be changed by typing over part of it.
    if (nameField->hasSelectedText())
        kept.remove(nameField->selectionStart(), nameField->selectedText().size());
    return BaseNameKeyAccepted(kept, typed);
}

bool BulkSaveDialog::NameTooLong() const
{
    // The limit counts bytes in code page 932, not characters: a kanji takes two, so "ab" and one
    // kanji make four.
    return BytesInCp932(nameField->text()) > kBaseNameMaxBytes;
}

void BulkSaveDialog::showNameReason(bool refusedKey)
{
    // A refused key leaves the text unchanged, so textChanged does not fire and the reason stays
    // up until the next edit or until the field is left.
    const bool show = refusedKey || NameTooLong();
    nameReason_->setText(show ? NameReason() : QString());
    nameReason_->setVisible(show);
}

QString BulkSaveDialog::NameReason() const
{
    const QString text = catalog_.bulkNameTooLong;
    // The marker is optional in the catalogue's text; arg on a text without one would only log a
    // warning.
    return text.contains(QStringLiteral("%1")) ? text.arg(kBaseNameMaxBytes) : text;
}

void BulkSaveDialog::NameLeft()
{
    // A name that is too long stays as typed, with the reason beside it:
    // cutting it would save under a name the user did not choose.
    showNameReason(false);
}

bool BulkSaveDialog::FolderTyped()
{
    const QString typed = QDir::fromNativeSeparators(folderField->text().trimmed());
    // A leading tilde stands for the home folder, so ~/clips becomes the home path followed by
    // /clips.
    const QString folder = typed.startsWith(QStringLiteral("~")) ? QDir::homePath() + typed.mid(1) : typed;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        ShowAppMessage(seam_(), catalog_.SaveAllText(kSaveAllNoFolder), AppMessageType::Custom, kButtonOk);
        folderField->setFocus();
        return false;
    }
    // Relative input is made absolute first, because SetFolder compares the path with the absolute
    // paths of the places.
    SetFolder(QFileInfo(folder).absoluteFilePath());
    return true;
}

bool BulkSaveDialog::TryAccept()
{
    NameLeft();  // leaving the field for the button applies its rule
    // The field is read rather than folder_, so a path typed without Return counts too, and it is
    // the same text Present hands back.
    const QString folder = QDir::fromNativeSeparators(folderField->text());
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        ShowAppMessage(seam_(), catalog_.SaveAllText(kSaveAllNoFolder), AppMessageType::Custom, kButtonOk);
        return false;
    }
    const QString base = nameField->text();
    // Length is tested before general usability, so a long name gets the message that states the
    // limit.
    if (NameTooLong()) {
        ShowAppMessage(seam_(), NameReason(), AppMessageType::Custom, kButtonOk);
        nameField->setFocus();
        return false;
    }
    if (!IsUsableBaseName(base)) {
        ShowAppMessage(seam_(), catalog_.SaveAllText(kSaveAllNoName), AppMessageType::Custom, kButtonOk);
        nameField->setFocus();
        return false;
    }
    if (QFileInfo::exists(BulkTargetFolder(folder, base))) {
        MessageRequest ask;
        ask.text = catalog_.SaveAllText(kSaveAllTargetExists);
        ask.caption = QStringLiteral("Cautions");
        ask.icon = MessageIcon::Warning;
        ask.buttons = MessageButtons::OkCancel;
        // Any answer but OK keeps the dialog open with its fields untouched, so another name can
        // be tried.
        if (seam_().ShowMessage(ask) != kIdOk)
            return false;
    }
    accept();
    return true;
}

BulkSaveAnswer BulkSaveDialog::Present(const BulkSaveRequest& request)
{
    if (!request.folder.isEmpty() && folder_.isEmpty())
        folder_ = request.folder;
    Prepare();
    BulkSaveAnswer answer;
    if (exec() == QDialog::Accepted) {
        answer.accepted = true;
        answer.folder = QDir::fromNativeSeparators(folderField->text());
        answer.baseName = nameField->text();
    }
    return answer;
}

bool BulkSaveDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == nameField && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Keys without text, such as the arrows, pass through; only a single character is judged.
        if (text.size() == 1 && !NameKeyAccepted(text[0])) {
            // Refused, and said why (a separator is refused without a word,
            // as no name may hold one).
            if (text[0] != u'/' && text[0] != u'\\')
                showNameReason(true);
            // Returning true stops the key here, so the field never receives the character.
            return true;
        }
    }
    if (watched == folderField && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            FolderTyped();  // not the default button: Return here goes to the folder
            // Return is swallowed even when the folder was refused; passed on, it would reach the
            // dialog and press OK.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace frameloom
