#pragma once

#include <QComboBox>

// A drop-down list as a screen reader meets it on Windows: named by its
// accessible name (or a label that is its buddy), the chosen row its value.
// Qt's own combo box on Unix gives the chosen row as its name, so a name
// given to it never reaches the reader.
class FormsDropDown : public QComboBox {
    Q_OBJECT
public:
    explicit FormsDropDown(QWidget* parent = nullptr);
};
