/*
 * Shows the manual in a top-level window that outlives its closing: closing only hides it, and the
 * next ShowManual loads the file and brings it back to the front.
 */
#include "app/help_window.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace frameloom {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("HelpWindow"));
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    browser_->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(760, 640);
    setAttribute(Qt::WA_QuitOnClose, false);
    // Following a link inside the manual also changes the source, so the title keeps up with the
    // page.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] { setWindowTitle(browser_->documentTitle()); });
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

void HelpWindow::ShowManual(const QString& manualPath)
{
    const QUrl url = QUrl::fromLocalFile(manualPath);
    if (browser_->source() == url)
        browser_->reload();  // an edited manual shows at once
    else
        browser_->setSource(url);
    setWindowTitle(browser_->documentTitle());
    show();
    raise();
    activateWindow();
}

QString HelpWindow::ManualPath() const
{
    // After a followed link this is the page now shown, not the file given to ShowManual; empty
    // before the first load.
    return browser_->source().toLocalFile();
}

HelpWindow& HelpWindow::Instance()
{
    // The QPointer turns null when the window is deleted, so the delete at quitting does nothing
    // if the window is already gone.
    static QPointer<HelpWindow> window;
    if (!window) {
        window = new HelpWindow;
        // No parent widget, so nothing else deletes it.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { delete window.data(); });
    }
    return *window;
}

}  // namespace frameloom
