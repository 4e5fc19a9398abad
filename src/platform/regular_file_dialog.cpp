#include "platform/regular_file_dialog.h"

#include "platform/away_from_window.h"
#include "platform/files/locale_bytes.h"
#include "platform/name_only_icon_provider.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>

#include <algorithm>
#include <sys/stat.h>

namespace {
// True for an existing entry that is neither a regular file nor a folder,
// a symbolic link counting as what it points to.
bool isSpecialFile(const QString& path)
{
    struct stat status {};
    if (::stat(toLocaleBytes(path).constData(), &status) != 0)
        return false;
    return !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

// How many names the name field holds, read as QFileDialog reads them: the
// whole text, or each name between quotes.
qsizetype typedNameCount(const QString& text)
{
    if (!text.contains(u'"'))
        return 1;
    const QStringList parts = text.split(u'"');
    qsizetype names = 0;
    for (qsizetype quoted = 1; quoted < parts.size(); quoted += 2)
        names += parts[quoted].isEmpty() ? 0 : 1;
    return names;
}

// A name holding a wildcard is a pattern, unless a file is really called so.
bool isTypedPattern(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const bool wildcard = std::any_of(name.cbegin(), name.cend(), [](QChar c) {
        return c == u'*' || c == u'?' || c == u'[';
    });
    return wildcard && !QFileInfo::exists(path);
}

// Outlives every dialog: the model's listing thread may still ask it as a dialog goes.
NameOnlyIconProvider& sharedIconProvider()
{
    static NameOnlyIconProvider provider;
    return provider;
}
}

RegularFileDialog::RegularFileDialog(QWidget* parent, const QString& caption)
    : QFileDialog(parent, caption)
{
    // Qt's own dialog, chosen before anything is set on it: with a desktop's
    // native dialog Qt builds no model, and the icon provider would be lost.
    setOption(QFileDialog::DontUseNativeDialog);
    setIconProvider(&sharedIconProvider());
}

void RegularFileDialog::forgetListIcons()
{
    sharedIconProvider().forgetIcons();
}

// What the disk says of a typed name.
struct RegularFileDialog::TypedName {
    bool pattern = false;
    bool patternInAFolder = false;
    bool special = false;
};

RegularFileDialog::TypedName RegularFileDialog::lookUp(const QString& chosen)
{
    TypedName typed;
    typed.pattern = isTypedPattern(chosen);
    if (typed.pattern)
        typed.patternInAFolder = QFileInfo(QFileInfo(chosen).path()).isDir();
    else
        typed.special = isSpecialFile(chosen);
    return typed;
}

// In AnyFile mode Qt returns the first of several typed names and a pattern
// as a path; neither is a file to open.
void RegularFileDialog::accept()
{
    if (lookingUp_)
        return;
    if (typedNameCount(nameField().text()) > 1) {
        refuse(QStringLiteral("Several names were typed, but only one file can be chosen at a time. "
                              "Type or pick one name."));
        return;
    }
    const QString chosen = selectedFiles().value(0);
    lookingUp_ = true;
    awayFromWindow(
        *this, [chosen] { return lookUp(chosen); },
        [this, chosen, text = nameField().text()](const TypedName& typed) {
            lookingUp_ = false;
            // Closed meanwhile, or another name typed: that one is pressed anew.
            if (isVisible() && nameField().text() == text)
                takeTyped(chosen, typed);
        });
}

void RegularFileDialog::takeTyped(const QString& chosen, const TypedName& typed)
{
    if (typed.pattern)
        listMatching(chosen, typed.patternInAFolder);
    else if (typed.special)
        refuse(QStringLiteral("%1\nis not a regular file (it is a pipe, a device or a socket) "
                              "and cannot be opened. Choose another file.")
                   .arg(chosen));
    else
        QFileDialog::accept();
}

// Shows the pattern's folder with only what matches it listed (";" between
// several patterns, as in the given filters); picking a filter of the list
// of types lists by that again.
void RegularFileDialog::listMatching(const QString& pattern, bool inAFolder)
{
    const QFileInfo typed(pattern);
    if (!inAFolder) {
        refuse(QStringLiteral("%1\nis not a folder. Check the name and try again.").arg(typed.path()));
        return;
    }
    setDirectory(typed.path());
    nameField().setText(typed.fileName());
    findChild<QFileSystemModel*>()->setNameFilters(typed.fileName().split(u';', Qt::SkipEmptyParts));
}

void RegularFileDialog::refuse(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// What was typed, quotes and all, which selectedFiles() no longer tells.
QLineEdit& RegularFileDialog::nameField() const
{
    return *findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}
