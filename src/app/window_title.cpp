#include "app/window_title.h"

#include "app/workspace.h"

#include <QFileInfo>
#include <QWidget>

namespace frameloom {

QString WindowTitleText(const QString& caption, const QString& file)
{
    if (file.isEmpty())
        return caption + QStringLiteral("[*]");
    return QStringLiteral("%1[*] \u2014 %2").arg(QFileInfo(file).fileName(), caption);
}

WindowTitle::WindowTitle(QWidget& window, Workspace& work) : QObject(&window), window_(window), work_(work)
{
    connect(&work_, &Workspace::panelFileUsed, this, [this](const QString& file) {
        file_ = file;
        refresh();
    });
    connect(&work_, &Workspace::framesChanged, this, &WindowTitle::refresh);
    // Saves, loads and bulk saves end here, after the frames were marked saved.
    connect(&work_, &Workspace::workReported, this, &WindowTitle::refresh);
}

void WindowTitle::SetCaption(const QString& caption)
{
    caption_ = caption;
    refresh();
}

void WindowTitle::refresh()
{
    // Frames that went away take the file with them.
    if (!work_.outputSequences.AnyFrames())
        file_.clear();
    window_.setWindowFilePath(file_);
    window_.setWindowTitle(WindowTitleText(caption_, file_));
    window_.setWindowModified(!work_.AllOutputSaved());
}

}  // namespace frameloom
