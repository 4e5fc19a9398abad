#include "platform/files/file_uri.h"

#include "platform/files/locale_bytes.h"

#include <QUrl>

namespace {
const QString kFileScheme = QStringLiteral("file");
}

QString fileUriOf(const QString& absoluteName)
{
    return QStringLiteral("file://")
        + QString::fromLatin1(toLocaleBytes(absoluteName).toPercentEncoding(QByteArrayLiteral("/")));
}

UriName nameOfUri(const QString& uri)
{
    const QUrl url(uri, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return {};
    if (url.scheme().compare(kFileScheme, Qt::CaseInsensitive) != 0)
        return {UriName::Kind::NotLocal, {}};
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) != 0)
        return {UriName::Kind::NotLocal, {}};
    const QByteArray encodedPath = url.path(QUrl::FullyEncoded).toLatin1();
    if (!encodedPath.startsWith('/'))
        return {};
    return {UriName::Kind::LocalFile, fromLocaleBytes(QByteArray::fromPercentEncoding(encodedPath))};
}
