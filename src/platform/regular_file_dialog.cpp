#include "platform/regular_file_dialog.h"

#include "platform/away_from_window.h"
#include "platform/files/locale_bytes.h"
#include "platform/name_only_icon_provider.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// What a name leads to, a symbolic link followed; none when nothing is
// there. A stat a signal cut short is asked again.
std::optional<mode_t> modeOf(const QString& path)
{
    const QByteArray bytes = toLocaleBytes(path);
    struct stat status {};
    int result = 0;
    do {
        result = ::stat(bytes.constData(), &status);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? std::optional<mode_t>(status.st_mode) : std::nullopt;
}

// The longest name the folder's file system takes; -1 when it does not say.
long longestNameIn(const QString& folder)
{
    const QByteArray bytes = toLocaleBytes(folder);
    long longest = -1;
    do {
        errno = 0;
        longest = ::pathconf(bytes.constData(), _PC_NAME_MAX);
    } while (longest < 0 && errno == EINTR);
    return longest;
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
bool hasWildcard(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c == u'*' || c == u'?' || c == u'['; });
}

// Outlives every dialog: the model's listing thread may still ask it as a dialog goes.
NameOnlyIconProvider& sharedIconProvider()
{
    static NameOnlyIconProvider provider;
    return provider;
}
}

RegularFileDialog::RegularFileDialog(QWidget* parent, const QString& caption, const QString& folder)
    : QFileDialog(parent, caption, folder)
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

// What the disk says of a typed name: all the dialog decides by.
struct RegularFileDialog::TypedName {
    bool exists = false;
    bool folder = false;
    bool special = false; // neither a regular file nor a folder
    bool pattern = false;
    bool patternInAFolder = false;
    bool tooLong = false; // for its folder's file system
};

RegularFileDialog::TypedName RegularFileDialog::lookUp(const QString& chosen)
{
    TypedName typed;
    const std::optional<mode_t> mode = modeOf(chosen);
    typed.exists = mode.has_value();
    typed.folder = mode && S_ISDIR(*mode);
    typed.special = mode && !S_ISREG(*mode) && !S_ISDIR(*mode);
    typed.pattern = !typed.exists && hasWildcard(chosen);
    const QFileInfo name(chosen);
    if (typed.pattern) {
        const std::optional<mode_t> folder = modeOf(name.path());
        typed.patternInAFolder = folder && S_ISDIR(*folder);
    }
    if (!typed.exists) {
        const long longest = longestNameIn(name.path());
        typed.tooLong = longest >= 0 && name.fileName().size() > longest;
    }
    return typed;
}

// In AnyFile mode Qt returns the first of several typed names and a pattern
// as a path; neither is a file to open.
void RegularFileDialog::accept()
{
    if (lookingUp_)
        return;
    // Qt's own way up to the parent folder.
    if (nameField().text() == QStringLiteral("..")) {
        QFileDialog::accept();
        return;
    }
    if (typedNameCount(nameField().text()) > 1) {
        refuse(QStringLiteral("Several names were typed, but only one file can be chosen at a time. "
                              "Type or pick one name."));
        return;
    }
    const QString chosen = selectedFiles().value(0);
    if (chosen.isEmpty())
        return;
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

// As QFileDialog::accept() decides in AnyFile mode, by what was looked up:
// it would look the name up again on the window's thread.
void RegularFileDialog::takeTyped(const QString& chosen, const TypedName& typed)
{
    if (typed.pattern) {
        listMatching(chosen, typed.patternInAFolder);
    } else if (typed.special) {
        refuse(QStringLiteral("%1\nis not a regular file (it is a pipe, a device or a socket) "
                              "and cannot be opened. Choose another file.")
                   .arg(chosen));
    } else if (typed.folder) {
        setDirectory(chosen);
    } else if (!typed.tooLong) {
        emit filesSelected({chosen});
        emit fileSelected(chosen);
        QDialog::accept();
    }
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
