/*
 * Points the process-wide PATH at a temporary folder of empty files, so program lookups meanwhile,
 * also in child processes that inherit it, search that folder alone.
 */
#include "support/fake_path.h"

#include <QFile>

FakePath::FakePath(const QStringList& programs) : saved_(qgetenv("PATH"))
{
    for (const QString& name : programs) {
        QFile file(folder_.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot create %s", qPrintable(file.fileName()));
        file.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    }
    qputenv("PATH", QFile::encodeName(folder_.path()));
}

FakePath::~FakePath()
{
    qputenv("PATH", saved_);
}
