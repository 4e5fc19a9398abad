#pragma once

#include <QFileDialog>

class QLineEdit;

// Qt's own file dialog, held to one regular file: it lists no pipes, devices or
// sockets, and a name of one typed into it is refused with a word while the
// dialog stays open, since opening such a file can block or fail; so are
// several quoted names. A typed wildcard pattern that names no file lists what
// matches it instead, as the platforms' dialogs do. What it lists is typed by
// name, never by reading the file. Open on a typed name looks it up away from
// the window's thread (a share that hangs can hold a stat for as long as it
// likes): the dialog answers meanwhile, a second press does nothing, and a
// name typed anew meanwhile drops the first one's answer.
class RegularFileDialog : public QFileDialog {
    Q_OBJECT
public:
    // Opens in `folder`: Qt's dialog otherwise looks up the folder the last one
    // was left in, on the window's thread, where a share that hangs holds it.
    RegularFileDialog(QWidget* parent, const QString& caption, const QString& folder);

    void accept() override;
    // A typed name pressed Open on is being looked up.
    bool isLookingUpName() const { return lookingUp_; }

    // The icons the dialogs' lists were given, kept between dialogs: to be let
    // go once none is open.
    static void forgetListIcons();

private:
    struct TypedName;
    static TypedName lookUp(const QString& chosen);
    void takeTyped(const QString& chosen, const TypedName& typed);
    void listMatching(const QString& pattern, bool inAFolder);
    void refuse(const QString& text);
    QLineEdit& nameField() const;

    bool lookingUp_ = false;
};
