#pragma once

#include "platform/forms/dialog_without_cancel.h"

class QLabel;
class QPushButton;

// The About box: designed content only; Ok closes it, Escape does not.
class Form2 : public DialogWithoutCancel {
    Q_OBJECT
public:
    explicit Form2(QWidget* parent = nullptr);

    // Controls, by their design names.
    QLabel* Label3 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* frmAbout = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Command1 = nullptr;

    void Command1_Click();

private:
    void createControls();
    void applyTabOrder();
};
