#include "app/bulk_save_dialog.h"
#include "app/message_catalog.h"
#include "support/scripted_modal_seam.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

struct BulkDialog : ::testing::Test {
    void SetUp() override
    {
        for (size_t i = 0; i < catalog.saveAllTexts.size(); ++i)
            catalog.saveAllTexts[i] = QString("SaveAllMsg/%1").arg(i);
        dialog = std::make_unique<BulkSaveDialog>([this]() -> ModalSeam& { return seam; }, catalog,
                                               dir.path());
    }
    QString LastText() const { return seam.LastMessage() ? seam.LastMessage()->text : QString(); }

    QTemporaryDir dir;
    MessageCatalog catalog;
    ScriptedModalSeam seam;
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

    ASSERT_TRUE(QDir(dir.path()).mkdir("ab"));
    seam.QueueMessage(kIdCancel);
    EXPECT_FALSE(dialog->TryAccept());
    EXPECT_EQ(LastText(), "SaveAllMsg/8");
    EXPECT_EQ(seam.LastMessage()->caption, "Cautions");
    seam.QueueMessage(kIdOk);
    EXPECT_TRUE(dialog->TryAccept());

    dialog->SetFolder(dir.filePath("missing"));
    EXPECT_FALSE(dialog->TryAccept());
    EXPECT_EQ(LastText(), "SaveAllMsg/6");
}

TEST_F(BulkDialog, NameFieldRules)
{
    dialog->nameField->setText("abcdef");
    EXPECT_FALSE(dialog->NameKeyAccepted('g'));
    dialog->nameField->setSelection(5, 1);  // typing over a selection replaces it
    EXPECT_TRUE(dialog->NameKeyAccepted('g'));
    EXPECT_FALSE(dialog->NameKeyAccepted('/'));
    dialog->nameField->setText("abcdefgh");  // pasted
    dialog->NameLeft();
    EXPECT_EQ(dialog->BaseName(), "abcdef");
    dialog->nameField->setText(QString::fromUtf8("abcde日"));
    dialog->NameLeft();
    EXPECT_EQ(dialog->BaseName(), "abcde");
}

}  // namespace
}  // namespace frameloom
