// Program entry: the application object, the main window and the bulk-save
// dialog, then the event loop.

#include "app/bulk_save_dialog.h"
#include "app/form1.h"
#include "app/form1_application.h"
#include "app/messages.h"
#include "app/modal_qt.h"

#include <QMessageBox>

#include <exception>

int main(int argc, char** argv)
{
    frameloom::FrameloomApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(frameloom::kApplicationTitle));
    QApplication::setApplicationVersion(QStringLiteral(FRAMELOOM_VERSION));
    try {
        frameloom::TForm1 form;
        frameloom::TAllSaveDlg bulkSave([&form]() -> frameloom::ModalSeam& { return form.Modal(); }, form.catalog,
                                        form.startFolder);
        if (frameloom::QtModalSeam* real = form.RealModalSeam())
            real->SetBulkSavePresenter([&bulkSave](QWidget*, const frameloom::BulkSaveRequest& request) {
                return bulkSave.Present(request);
            });
        form.show();
        const int result = QApplication::exec();
        if (frameloom::QtModalSeam* real = form.RealModalSeam())
            real->SetBulkSavePresenter({});
        return result;
    } catch (const std::exception& failure) {
        // A failure while creating the windows or outside any handler.
        QMessageBox::critical(nullptr, QApplication::applicationName(), QString::fromLocal8Bit(failure.what()));
        return 1;
    }
}
