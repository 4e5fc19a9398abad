#pragma once

#include <QObject>

// Enter (Return or keypad Enter) on a focused push button clicks it, as on
// Windows forms; Qt's own buttons answer only Space. Covers every window of
// the program while it lives.
class EnterClicksButtons : public QObject {
    Q_OBJECT
public:
    explicit EnterClicksButtons(QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
