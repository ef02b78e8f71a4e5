#include "app/bulk_save_dialog.h"

#include "app/message_catalog.h"
#include "app/messages.h"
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
    kSaveAllNameLabel = 3,
    kSaveAllOk = 4,
    kSaveAllCancel = 5,
    kSaveAllNoFolder = 6,
    kSaveAllNoName = 7,
    kSaveAllTargetExists = 8,
};

TAllSaveDlg::TAllSaveDlg(std::function<ModalSeam&()> seam, const MessageCatalog& catalog,
                         const QString& documentsFolder, QWidget* parent)
    : QDialog(parent), seam_(std::move(seam)), catalog_(catalog)
{
    setObjectName("AllSaveDlg");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    EdFolder = new QLineEdit(this);
    EdFolder->setObjectName("EdFolder");
    EdFolder->setReadOnly(true);
    Label3 = new QLabel(this);
    Label3->setObjectName("Label3");
    EdFileName = new QLineEdit(this);
    EdFileName->setObjectName("EdFileName");
    EdFileName->installEventFilter(this);
    DriveCombo = new QComboBox(this);
    DriveCombo->setObjectName("DriveCombo");
    DirectoryList = new QTreeView(this);
    DirectoryList->setObjectName("DirectoryList");
    OkBtn = new QPushButton(this);
    OkBtn->setObjectName("OkBtn");
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(this);
    CancelBtn->setObjectName("CancelBtn");

    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_->setRootPath(QDir::rootPath());
    DirectoryList->setModel(model_);
    for (int column = 1; column < model_->columnCount(); ++column)
        DirectoryList->hideColumn(column);
    DirectoryList->header()->hide();
    DirectoryList->setMinimumSize(320, 240);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(EdFolder, 0, 1);
    grid->addWidget(DriveCombo, 1, 1);
    grid->addWidget(DirectoryList, 2, 1);
    grid->addWidget(Label3, 3, 0);
    grid->addWidget(EdFileName, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    grid->addLayout(buttons, 4, 0, 1, 2);

    fillPlaces();
    connect(DriveCombo, &QComboBox::activated, this, [this] { DriveComboChange(); });
    connect(DirectoryList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { DirectoryListChange(); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(EdFileName, &QLineEdit::editingFinished, this, [this] { EdFileNameExit(); });

    // FormCreate: start in the documents folder.
    SetFolder(documentsFolder.isEmpty() ? QDir::homePath() : documentsFolder);
}

void TAllSaveDlg::fillPlaces()
{
    DriveCombo->clear();
    QStringList seen;
    auto add = [&](const QString& label, const QString& path) {
        const QString clean = QDir::cleanPath(path);
        if (clean.isEmpty() || seen.contains(clean) || !QFileInfo(clean).isDir())
            return;
        seen << clean;
        DriveCombo->addItem(label, clean);
    };
    add(QDir::homePath(), QDir::homePath());
    add(QDir::rootPath(), QDir::rootPath());
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && !volume.isReadOnly())
            add(volume.rootPath(), volume.rootPath());
}

QString TAllSaveDlg::Folder() const
{
    return EdFolder->text();
}

QString TAllSaveDlg::BaseName() const
{
    return EdFileName->text();
}

void TAllSaveDlg::copyFolderToField(const QString& folder)
{
    EdFolder->setText(QDir::toNativeSeparators(folder));
    EdFolder->end(false);  // keep the end of a long path in view
}

void TAllSaveDlg::SetFolder(const QString& folder)
{
    folder_ = QDir::cleanPath(folder);
    // The place: the longest entry of DriveCombo that holds the folder.
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < DriveCombo->count(); ++i) {
        const QString place = DriveCombo->itemData(i).toString();
        const bool holds = folder_ == place || folder_.startsWith(place.endsWith('/') ? place : place + '/');
        if (holds && place.size() > bestLength) {
            best = i;
            bestLength = place.size();
        }
    }
    if (best >= 0) {
        DriveCombo->setCurrentIndex(best);
        // The tree shows the chosen place, as a drive's folder tree would.
        DirectoryList->setRootIndex(model_->index(DriveCombo->itemData(best).toString()));
    }
    const QModelIndex index = model_->index(folder_);
    if (index.isValid()) {
        DirectoryList->setCurrentIndex(index);
        DirectoryList->scrollTo(index);
    }
    copyFolderToField(folder_);
}

void TAllSaveDlg::FormActivate()
{
    setWindowTitle(catalog_.SaveAllText(kSaveAllCaption));
    Label1->setText(catalog_.SaveAllText(kSaveAllFolderLabel));
    Label3->setText(catalog_.SaveAllText(kSaveAllNameLabel));
    OkBtn->setText(catalog_.SaveAllText(kSaveAllOk));
    CancelBtn->setText(catalog_.SaveAllText(kSaveAllCancel));
    fillPlaces();
    SetFolder(folder_);
    EdFileName->setFocus();
}

void TAllSaveDlg::DriveComboChange()
{
    const QString place = DriveCombo->currentData().toString();
    if (!place.isEmpty())
        SetFolder(place);
}

void TAllSaveDlg::DirectoryListChange()
{
    const QString path = model_->filePath(DirectoryList->currentIndex());
    if (path.isEmpty())
        return;
    folder_ = QDir::cleanPath(path);
    copyFolderToField(folder_);
}

bool TAllSaveDlg::EdFileNameKeyPress(QChar typed) const
{
    // A typed character replaces the selection, so only the rest counts.
    QString kept = EdFileName->text();
    if (EdFileName->hasSelectedText())
        kept.remove(EdFileName->selectionStart(), EdFileName->selectedText().size());
    return BaseNameKeyAccepted(kept, typed);
}

void TAllSaveDlg::EdFileNameExit()
{
    const QString cut = CutBaseName(EdFileName->text());
    if (cut != EdFileName->text())
        EdFileName->setText(cut);
}

bool TAllSaveDlg::OkBtnClick()
{
    EdFileNameExit();  // leaving the field for the button applies its rule
    const QString folder = QDir::fromNativeSeparators(EdFolder->text());
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        ShowAppMessage(seam_(), catalog_.SaveAllText(kSaveAllNoFolder), AppMessageType::Custom,
                       kButtonOk);
        return false;
    }
    const QString base = EdFileName->text();
    if (!IsUsableBaseName(base)) {
        ShowAppMessage(seam_(), catalog_.SaveAllText(kSaveAllNoName), AppMessageType::Custom,
                       kButtonOk);
        EdFileName->setFocus();
        return false;
    }
    if (QFileInfo::exists(BulkTargetFolder(folder, base))) {
        MessageRequest ask;
        ask.text = catalog_.SaveAllText(kSaveAllTargetExists);
        ask.caption = QStringLiteral("Cautions");
        ask.icon = MessageIcon::Warning;
        ask.buttons = MessageButtons::OkCancel;
        if (seam_().ShowMessage(ask) != kIdOk)
            return false;
    }
    accept();
    return true;
}

BulkSaveAnswer TAllSaveDlg::Present(const BulkSaveRequest& request)
{
    if (!request.folder.isEmpty() && folder_.isEmpty())
        folder_ = request.folder;
    FormActivate();
    BulkSaveAnswer answer;
    if (exec() == QDialog::Accepted) {
        answer.accepted = true;
        answer.folder = QDir::fromNativeSeparators(EdFolder->text());
        answer.baseName = EdFileName->text();
    }
    return answer;
}

bool TAllSaveDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EdFileName && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.size() == 1 && !EdFileNameKeyPress(text[0]))
            return true;  // refused
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace frameloom
