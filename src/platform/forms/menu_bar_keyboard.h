#pragma once

#include <QObject>

class QMenuBar;

// A tap of Alt (pressed and released with no other key between) or F10 puts
// the keyboard in the menu bar with its first visible menu highlighted, and
// Down or Enter opens that menu, as on Windows, whatever the style.
class MenuBarKeyboard : public QObject {
    Q_OBJECT
public:
    // `parent` must outlive `bar`: it owns the style the bar is drawn with.
    MenuBarKeyboard(QMenuBar& bar, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tapAlt();

    QMenuBar& bar_;
};
