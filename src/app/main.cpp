// Program entry: the application object and the main window (which makes the
// bulk-save dialog with its output handlers), then the event loop.

#include "app/form1.h"
#include "app/form1_application.h"
#include "app/messages.h"

#include <QMessageBox>

#include <exception>

int main(int argc, char** argv)
{
    frameloom::FrameloomApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(frameloom::kApplicationTitle));
    QApplication::setApplicationVersion(QStringLiteral(FRAMELOOM_VERSION));
    try {
        frameloom::TForm1 form;
        form.show();
        return QApplication::exec();
    } catch (const std::exception& failure) {
        // A failure while creating the window or outside any handler.
        QMessageBox::critical(nullptr, QApplication::applicationName(), QString::fromLocal8Bit(failure.what()));
        return 1;
    }
}
