#include "support/piped_file.h"

#include <QFile>
#include <stdexcept>
#include <sys/stat.h>

// The writer holds the pipe open for reading too: GStreamer's source opens
// and closes the file once to ask whether it can seek, before it opens it to
// read, and a writer alone would die of a broken pipe between the two.
PipedFile::PipedFile(const QString& source, const QString& pipePath)
    : path_(pipePath)
{
    if (::mkfifo(QFile::encodeName(pipePath).constData(), 0600) != 0)
        throw std::runtime_error("cannot make the pipe " + pipePath.toStdString());
    writer_.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exec cat \"$0\" 1<> \"$1\""),
                                         source, pipePath});
}

// Without a reader the writer waits on a full pipe for ever.
PipedFile::~PipedFile()
{
    writer_.kill();
    writer_.waitForFinished();
    QFile::remove(path_);
}

QString PipedFile::path() const
{
    return path_;
}
