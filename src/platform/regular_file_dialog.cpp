#include "platform/regular_file_dialog.h"

#include "platform/files/locale_bytes.h"
#include "platform/name_only_icon_provider.h"

#include <QMessageBox>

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
    setIconProvider(&sharedIconProvider());
}

void RegularFileDialog::forgetListIcons()
{
    sharedIconProvider().forgetIcons();
}

void RegularFileDialog::accept()
{
    const QStringList chosen = selectedFiles();
    if (chosen.isEmpty() || !isSpecialFile(chosen.constFirst())) {
        QFileDialog::accept();
        return;
    }
    QMessageBox box(QMessageBox::Warning, windowTitle(),
                    QStringLiteral("%1\nis not a regular file (it is a pipe, a device or a socket) "
                                   "and cannot be opened. Choose another file.")
                        .arg(chosen.constFirst()),
                    QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
