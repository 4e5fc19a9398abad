#pragma once

#include <QDialog>

class QKeyEvent;

// A dialog none of whose buttons is the cancel button: Escape does nothing
// (QDialog would treat it as Cancel and close the window).
class DialogWithoutCancel : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
