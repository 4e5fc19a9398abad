#pragma once

#include <QDialog>

class Form1;

// The add-folder dialog: appends the MP3 files of one folder to Form1's playlist.
class Form3 : public QDialog {
    Q_OBJECT
public:
    explicit Form3(Form1& main);

private:
    Form1& main_;
};
