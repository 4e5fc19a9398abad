// The floor for idle cost: a Qt window of the same size that does nothing.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("idle Qt window"));
    window.resize(448, 330);
    window.show();
    return app.exec();
}
