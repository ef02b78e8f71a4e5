#pragma once

// The real main window under a scripted modal seam, as every widget test of
// the window builds it: ScriptedWindow for a test of its own, WindowTest as
// the base of a fixture.

#include "app/main_window.h"
#include "app/window_parts.h"
#include "source/import_rules.h"
#include "support/scripted_modal_seam.h"
#include "ui/bevel_panel.h"
#include "ui/picture_button.h"
#include "ui/picture_view.h"
#include "ui/up_down.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSlider>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace frameloom::test {

struct ScriptedWindow {
    // settingsFile empty: a settings file of its own, never the user's, so
    // the window starts from the defaults and its close writes there.
    explicit ScriptedWindow(const QString& settingsFile = QString())
    {
        auto scripted = std::make_unique<ScriptedModalSeam>();
        seam = scripted.get();
        form = std::make_unique<MainWindow>(
            std::move(scripted), settingsFile.isEmpty() ? settingsFolder->filePath("Frameloom.INI") : settingsFile);
    }
    std::unique_ptr<QTemporaryDir> settingsFolder = std::make_unique<QTemporaryDir>();  // outlives the window
    ScriptedModalSeam* seam = nullptr;                                                  // owned by the window
    std::unique_ptr<MainWindow> form;
};

// The control the window files under key (its name in the window
// description, the catalogue's key); a test that names a control the window
// lacks, or one of another kind, fails.
template <typename T> T* Control(MainWindow& window, const char* key)
{
    if (T* control = window.Controls().Find<T>(QString::fromLatin1(key)))
        return control;
    ADD_FAILURE() << "the window has no such control: " << key;
    throw std::runtime_error(key);
}
inline PictureButton* Button(MainWindow& w, const char* key)
{
    return Control<PictureButton>(w, key);
}
inline BevelPanel* Panel(MainWindow& w, const char* key)
{
    return Control<BevelPanel>(w, key);
}
inline QLabel* Label(MainWindow& w, const char* key)
{
    return Control<QLabel>(w, key);
}
inline PictureView* View(MainWindow& w, const char* key)
{
    return Control<PictureView>(w, key);
}
inline QLineEdit* Field(MainWindow& w, const char* key)
{
    return Control<QLineEdit>(w, key);
}
inline UpDown* Spinner(MainWindow& w, const char* key)
{
    return Control<UpDown>(w, key);
}
inline QSlider* Slider(MainWindow& w, const char* key)
{
    return Control<QSlider>(w, key);
}
inline QComboBox* Combo(MainWindow& w, const char* key)
{
    return Control<QComboBox>(w, key);
}
inline QCheckBox* Check(MainWindow& w, const char* key)
{
    return Control<QCheckBox>(w, key);
}
inline QPlainTextEdit* Memo(MainWindow& w, const char* key)
{
    return Control<QPlainTextEdit>(w, key);
}
inline QListWidget* ListBox(MainWindow& w, const char* key)
{
    return Control<QListWidget>(w, key);
}
inline QTimer* Timer(MainWindow& w, const char* key)
{
    return Control<QTimer>(w, key);
}
inline QAction* Action(MainWindow& w, const char* key)
{
    return Control<QAction>(w, key);
}

// The clock of the import's completion wait: a second passes at every look.
class FixedClock final : public ImportClock {
public:
    qint64 NowSeconds() override { return now++; }
    void Pause() override {}
    qint64 now = 0;
};

// Gives the error and caution texts their own section/key names ("Errors/1",
// "Cautions/4"), so a test can tell from the box which message was shown.
inline void NameMessagesByKey(MessageCatalog& catalog)
{
    for (size_t i = 0; i < catalog.errors.size(); ++i)
        catalog.errors[i] = QString("Errors/%1").arg(i);
    for (size_t i = 0; i < catalog.cautions.size(); ++i)
        catalog.cautions[i] = QString("Cautions/%1").arg(i);
}

// Drags data over widget and drops it in its middle, as a file manager
// does; true when the widget took the drag and the drop.
inline bool DropOnto(QWidget& widget, QMimeData& data)
{
    const QPoint middle = widget.rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &drop);
    return drop.isAccepted();
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScriptedWindow window;
        seam = window.seam;
        settingsFolder = std::move(window.settingsFolder);
        form = std::move(window.form);
    }

    // The zoom list of the shipped message file, 100 % selected, whatever
    // message file lies beside the test.
    void UseShippedZoomList()
    {
        QComboBox* zoom = Combo(*form, "cbScale");
        zoom->clear();
        zoom->addItems({"400", "200", "100", "50", "25"});
        zoom->setCurrentIndex(2);
    }

    // Texts of every message box shown, in order.
    QStringList Messages() const { return seam->MessageTexts(); }

    std::unique_ptr<QTemporaryDir> settingsFolder;  // the window's settings file; outlives it
    ScriptedModalSeam* seam = nullptr;              // owned by the window
    std::unique_ptr<MainWindow> form;
};

}  // namespace frameloom::test
