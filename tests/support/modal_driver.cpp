#include "support/modal_driver.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {
QString seenClass;
constexpr int PollMs = 10;
constexpr int GiveUpAfterPolls = 1000;

void poll(std::function<void(QWidget&)> handle, int pollsLeft)
{
    if (QWidget* modal = QApplication::activeModalWidget()) {
        seenClass = QString::fromLatin1(modal->metaObject()->className());
        handle(*modal);
        return;
    }
    if (pollsLeft > 0)
        QTimer::singleShot(PollMs, [handle, pollsLeft] { poll(handle, pollsLeft - 1); });
}
}

void whenModalOpens(std::function<void(QWidget&)> handle)
{
    seenClass.clear();
    QTimer::singleShot(0, [handle] { poll(handle, GiveUpAfterPolls); });
}

QString lastModalClass()
{
    return seenClass;
}
