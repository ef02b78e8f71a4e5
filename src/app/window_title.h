#pragma once
// The main window's title, as docks, task bars and window lists show it: the
// panel file last loaded or saved, a mark while frames are not saved, and
// the caption of the settings (MainForm/Caption): "walk.qpa — Frameloom",
// "walk.qpa* — Frameloom"; the caption alone (marked when unsaved frames
// exist) before a file is loaded or saved and once both sequences are
// empty. The file goes to QWidget::setWindowFilePath, the mark to
// setWindowModified.

#include <QObject>
#include <QString>

class QWidget;

namespace frameloom {

class Workspace;

// The title with Qt's "[*]" placeholder for the mark; file may be empty.
QString WindowTitleText(const QString& caption, const QString& file);

class WindowTitle : public QObject {
    Q_OBJECT
public:
    WindowTitle(QWidget& window, Workspace& work);

    // The settings' caption: the window's own name, kept apart from the file.
    void SetCaption(const QString& caption);
    [[nodiscard]] const QString& Caption() const { return caption_; }
    // The panel file the window shows; empty once there is none.
    [[nodiscard]] const QString& File() const { return file_; }

private:
    void refresh();

    QWidget& window_;
    Workspace& work_;
    QString caption_;
    QString file_;
};

}  // namespace frameloom
