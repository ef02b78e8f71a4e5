#pragma once
// The list of recent files in Qt's own file dialogs: a labelled box under
// the dialog's fields; choosing an entry goes to its folder and selects it,
// so the dialog's Open takes it as any file chosen there. Only the files the
// dialog's filters let through are listed. A dialog the desktop draws
// (native or portal) has no widgets of Qt's and shows the desktop's own
// recent files, where the program registers its files too.

#include <QStringList>

class QFileDialog;

namespace frameloom {

// files: most recent first; filter as FileDialogRequest::filter. Adds
// nothing when no file passes or the dialog has no layout of its own.
void AddRecentFilesChoice(QFileDialog& dialog, const QStringList& files, const QString& filter, const QString& caption);

// Of files, those whose names match a pattern of filter (in any case).
QStringList FilesPassingFilter(const QStringList& files, const QString& filter);

}  // namespace frameloom
