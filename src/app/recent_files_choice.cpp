/*
 * Matches file paths against a dialog's name filter and puts those that pass into a combo box in a
 * new bottom row of the dialog's grid. The entry text is for the user, while the full path travels
 * as item data and is what the activation handler gives back to the dialog.
 */
#include "app/recent_files_choice.h"

#include "app/modal_qt.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>

namespace frameloom {

QStringList FilesPassingFilter(const QStringList& files, const QString& filter)
{
    QStringList patterns;
    for (const DialogFilterEntry& entry : DialogFilterEntries(filter))
        patterns << entry.patterns;
    QStringList passing;
    // A filter without patterns lets the whole list through. Only the file name is matched,
    // without regard to case, so "*.png" passes /a/b.PNG; the order of files is kept.
    for (const QString& file : files)
        if (patterns.isEmpty() || QDir::match(patterns, QFileInfo(file).fileName()))
            passing << file;
    return passing;
}

void AddRecentFilesChoice(QFileDialog& dialog, const QStringList& files, const QString& filter, const QString& caption)
{
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    const QStringList shown = FilesPassingFilter(files, filter);
    if (grid == nullptr || shown.isEmpty())
        return;
    auto* label = new QLabel(caption, &dialog);
    label->setObjectName(QStringLiteral("RecentFilesLabel"));
    auto* list = new QComboBox(&dialog);
    list->setObjectName(QStringLiteral("RecentFiles"));
    // The first entry chooses nothing, so that every file is one activation.
    list->addItem(QString());
    for (const QString& file : shown) {
        const QFileInfo info(file);
        list->addItem(QStringLiteral("%1  (%2)").arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath())),
                      file);
    }
    label->setBuddy(list);
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(list, row, 1);
    // The activated signal also comes when the entry already shown is picked again. With the
    // dialog as context, the connection ends before the captured reference could dangle.
    QObject::connect(list, &QComboBox::activated, &dialog, [&dialog, list](int index) {
        const QString file = list->itemData(index).toString();
        if (file.isEmpty())
            return;
        dialog.setDirectory(QFileInfo(file).absolutePath());
        dialog.selectFile(file);
    });
}

}  // namespace frameloom
