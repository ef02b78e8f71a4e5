#pragma once
// HelpWindow: the user manual shown in the program's own window, so help
// works on a desktop without a browser or a launcher for HTML files. Links
// within the manual are followed in the window; web links go to the browser.

#include <QWidget>

class QTextBrowser;

namespace frameloom {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows `manualPath` (an HTML file); the window title follows its title.
    void ShowManual(const QString& manualPath);
    [[nodiscard]] QString ManualPath() const;
    [[nodiscard]] QTextBrowser* Browser() const { return browser_; }

    // The one help window of the program, made on first use. It does not
    // keep the program running: the program ends when the main window
    // closes, and the help window is deleted as the event loop ends.
    static HelpWindow& Instance();

private:
    QTextBrowser* browser_;
};

}  // namespace frameloom
