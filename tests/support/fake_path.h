#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

// For its lifetime, a PATH that holds only the given programs, as empty
// executable files; the PATH before is restored afterwards.
class FakePath {
public:
    explicit FakePath(const QStringList& programs);
    ~FakePath();
    FakePath(const FakePath&) = delete;
    FakePath& operator=(const FakePath&) = delete;
    QString path(const QString& program) const { return folder_.filePath(program); }

private:
    QTemporaryDir folder_;
    QByteArray saved_;
};
