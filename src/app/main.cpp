#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Frameloom");
    QApplication::setApplicationVersion(FRAMELOOM_VERSION);
    QWidget window;
    window.setWindowTitle("Frameloom");
    window.setFixedSize(800, 622);
    window.show();
    return app.exec();
}
