/*
 * Checks the bulk save dialog by calling it directly, without showing it: the rules for folder and
 * base name, the hint about long names, and the folder tree. The fixture fills the catalogue with
 * texts that carry their own index, so a test tells which message came up by comparing strings.
 * Message boxes go to a scripted seam, where an answer is queued before the call that will ask for
 * it. TryAccept stands for the OK button, and its return value, the dialog result and the last
 * message are read afterwards.
 */
#include "app/bulk_save_dialog.h"
#include "appcore/message_catalog.h"
#include "support/scripted_modal_seam.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeView>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

struct BulkDialog : ::testing::Test {
    void SetUp() override
    {
        for (size_t i = 0; i < catalog.saveAllTexts.size(); ++i)
            catalog.saveAllTexts[i] = QString("SaveAllMsg/%1").arg(i);
        // The texts are filled in before the dialog is built. NameFieldRules changes a catalogue
        // text later and expects to see it, so the dialog has to work from this catalogue and not
        // from an early copy.
        dialog = std::make_unique<BulkSaveDialog>([this]() -> ModalSeam& { return seam; }, catalog, dir.path());
    }
    // Empty when no message has been raised, so a comparison fails instead of dereferencing null.
    QString LastText() const { return seam.LastMessage() ? seam.LastMessage()->text : QString(); }

    QTemporaryDir dir;
    MessageCatalog catalog;
    ScriptedModalSeam seam;
    // Declared last and so destroyed first, while the seam and catalogue it was given still exist.
    std::unique_ptr<BulkSaveDialog> dialog;
};

TEST_F(BulkDialog, StartsInTheGivenFolderWithTexts)
{
    dialog->Prepare();
    EXPECT_EQ(QDir::fromNativeSeparators(dialog->Folder()), QDir::cleanPath(dir.path()));
    EXPECT_EQ(dialog->windowTitle(), "SaveAllMsg/0");
}

TEST_F(BulkDialog, OkChecksFolderNameAndExistingTarget)
{
    dialog->nameField->clear();
    EXPECT_FALSE(dialog->TryAccept());
    EXPECT_EQ(LastText(), "SaveAllMsg/7");

    dialog->nameField->setText("ab");
    EXPECT_TRUE(dialog->TryAccept());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);

    // The same name passed a moment ago; now that its target folder exists, OK has to ask first.
    ASSERT_TRUE(QDir(dir.path()).mkdir("ab"));
    seam.QueueMessage(kIdCancel);
    EXPECT_FALSE(dialog->TryAccept());
    EXPECT_EQ(LastText(), "SaveAllMsg/8");
    EXPECT_EQ(seam.LastMessage()->caption, "Cautions");
    seam.QueueMessage(kIdOk);
    EXPECT_TRUE(dialog->TryAccept());

    // The name is still good here, so only the folder can be the cause of the refusal.
    dialog->SetFolder(dir.filePath("missing"));
    EXPECT_FALSE(dialog->TryAccept());
    EXPECT_EQ(LastText(), "SaveAllMsg/6");
}

TEST_F(BulkDialog, NameFieldRules)
{
    catalog.bulkNameTooLong = "at most %1 bytes";
    QLabel* reason = dialog->findChild<QLabel*>("NameReason");
    ASSERT_NE(reason, nullptr);
    dialog->nameField->setText("abcdef");
    EXPECT_FALSE(dialog->NameKeyAccepted('g'));
    // Selects the "f": 6 - 1 + 1 = 6 bytes, so the key fits where it was refused before.
    dialog->nameField->setSelection(5, 1);  // typing over a selection replaces it
    EXPECT_TRUE(dialog->NameKeyAccepted('g'));
    EXPECT_FALSE(dialog->NameKeyAccepted('/'));
    EXPECT_TRUE(reason->isHidden());

    // Too long, pasted or with a double-byte character: kept as typed, the
    // reason shown, and OK refuses with it.
    for (const QString& name : {QString("abcdefgh"), QString::fromUtf8("abcde日")}) {
        SCOPED_TRACE(name.toStdString());
        // The second name has only six characters, but 5 + 2 = 7 bytes, so counting characters
        // would let it through.
        dialog->nameField->setText(name);
        dialog->NameLeft();
        EXPECT_EQ(dialog->BaseName(), name);
        EXPECT_FALSE(reason->isHidden());
        EXPECT_EQ(reason->text(), "at most 6 bytes");
        // Without this the text checked below could be left over from NameLeft.
        seam.ClearHistory();
        EXPECT_FALSE(dialog->TryAccept());
        EXPECT_EQ(LastText(), "at most 6 bytes");
        EXPECT_NE(dialog->result(), QDialog::Accepted);
    }
    dialog->nameField->setText(QString::fromUtf8("abcd日"));  // exactly six bytes
    EXPECT_TRUE(reason->isHidden());
    EXPECT_TRUE(dialog->TryAccept());
}

TEST_F(BulkDialog, ATypedFolderAndReturnGoThereWithoutSaving)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("one/two"));
    dialog->Prepare();
    dialog->nameField->setText("ab");
    dialog->folderField->setText(dir.filePath("one/two"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers at once, so no event loop has to run before the checks.
    QCoreApplication::sendEvent(dialog->folderField, &enter);
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(QDir::fromNativeSeparators(dialog->Folder()), QDir::cleanPath(dir.filePath("one/two")));
    EXPECT_EQ(QDir::cleanPath(dialog->findChild<QFileSystemModel*>()->filePath(dialog->folderTree->currentIndex())),
              QDir::cleanPath(dir.filePath("one/two")));
    EXPECT_EQ(seam.CountOf(ModalKind::Message), 0);

    // A path that is no folder is said; the folder stays.
    dialog->folderField->setText(dir.filePath("none"));
    QCoreApplication::sendEvent(dialog->folderField, &enter);
    EXPECT_EQ(LastText(), "SaveAllMsg/6");
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    dialog->SetFolder(dir.filePath("one"));
    EXPECT_EQ(QDir::fromNativeSeparators(dialog->Folder()), QDir::cleanPath(dir.filePath("one")));
}

TEST_F(BulkDialog, TheTreeStartsAtHomeOpenedDownToTheFolder)
{
    const QString home = QDir::homePath();
    dialog->SetFolder(home);
    dialog->Prepare();
    auto* model = dialog->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(QDir::cleanPath(model->filePath(dialog->folderTree->rootIndex())), QDir::cleanPath(home));
    EXPECT_EQ(QDir::cleanPath(model->filePath(dialog->folderTree->currentIndex())), QDir::cleanPath(home));

    // A folder outside home: the tree opens every folder above it.
    dialog->SetFolder(dir.filePath("."));
    const QModelIndex current = dialog->folderTree->currentIndex();
    ASSERT_TRUE(current.isValid());
    EXPECT_EQ(QDir::cleanPath(model->filePath(current)), QDir::cleanPath(dir.path()));
    // Stops at the tree's root or at the top of the model, whichever comes first, as the temporary
    // folder may lie on another branch than home.
    for (QModelIndex up = current.parent(); up.isValid() && up != dialog->folderTree->rootIndex(); up = up.parent())
        EXPECT_TRUE(dialog->folderTree->isExpanded(up)) << model->filePath(up).toStdString();
}

}  // namespace
}  // namespace frameloom
