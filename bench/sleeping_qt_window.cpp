// A Qt window whose thread sleeps SLEEP_MS every EVERY_MS, away from its event
// loop: what window_answer must see as a wait of SLEEP_MS.
// sleeping_qt_window SLEEP_MS EVERY_MS
#include <QApplication>
#include <QThread>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const int sleepMs = QString::fromLocal8Bit(argv[1]).toInt();
    QWidget window;
    window.setWindowTitle(QStringLiteral("sleeping Qt window"));
    window.resize(448, 330);
    window.show();
    QTimer sleeper;
    QObject::connect(&sleeper, &QTimer::timeout, [sleepMs] { QThread::msleep(sleepMs); });
    sleeper.start(QString::fromLocal8Bit(argv[2]).toInt());
    return app.exec();
}
