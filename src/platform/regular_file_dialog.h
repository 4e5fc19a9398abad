#pragma once

#include <QFileDialog>

class QLineEdit;

// Qt's own file dialog, held to one regular file: it lists no pipes, devices or
// sockets, and a name of one typed into it is refused with a word while the
// dialog stays open, since opening such a file can block or fail; so are
// several quoted names. A typed wildcard pattern that names no file lists what
// matches it instead, as the platforms' dialogs do. What it lists is typed by
// name, never by reading the file.
class RegularFileDialog : public QFileDialog {
    Q_OBJECT
public:
    RegularFileDialog(QWidget* parent, const QString& caption);

    void accept() override;

    // The icons the dialogs' lists were given, kept between dialogs: to be let
    // go once none is open.
    static void forgetListIcons();

private:
    void listMatching(const QString& pattern);
    void refuse(const QString& text);
    QLineEdit& nameField() const;
};
