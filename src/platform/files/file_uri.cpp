/*
 * Converts between local names and file URIs by way of locale bytes, so a name that is not valid
 * UTF-8 survives the round trip.
 */
#include "platform/files/file_uri.h"

#include "platform/files/locale_bytes.h"

#include <QUrl>

namespace {
const QString kFileScheme = QStringLiteral("file");
// What a URI's path may hold as it is: a name of these reads as QUrl writes it.
const QByteArray kPathCharacters = QByteArrayLiteral("/!$&'()*+,;=:@");
}

QString fileUriOf(const QString& absoluteName)
{
    return QStringLiteral("file://")
        + QString::fromLatin1(toLocaleBytes(absoluteName).toPercentEncoding(kPathCharacters));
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
    // Taken still encoded and decoded to bytes here, since QUrl's own decoding would read them as
    // UTF-8.
    const QByteArray encodedPath = url.path(QUrl::FullyEncoded).toLatin1();
    if (!encodedPath.startsWith('/'))
        return {};
    return {UriName::Kind::LocalFile, fromLocaleBytes(QByteArray::fromPercentEncoding(encodedPath))};
}
