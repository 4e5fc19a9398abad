#include "support/folder_tree.h"

#include "support/file_bytes.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

void makeTree(const QString& root, const QStringList& paths)
{
    for (const QString& path : paths) {
        QString full = root + QLatin1Char('/') + path;
        if (path.endsWith(QLatin1Char('/'))) {
            QDir().mkpath(full);
            continue;
        }
        QDir().mkpath(QFileInfo(full).path());
        if (path.endsWith(QLatin1Char('|'))) {
            full.chop(1);
            if (::mkfifo(QFile::encodeName(full).constData(), 0644) != 0)
                qFatal("cannot make pipe %s", qPrintable(full));
        } else {
            writeBytes(full, {});
        }
    }
}
