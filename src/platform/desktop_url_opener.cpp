#include "platform/desktop_url_opener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {
QUrl targetUrl(const QString& target)
{
    // An existing file or folder wins over reading the text as a web address.
    const QFileInfo local(target);
    if (local.exists())
        return QUrl::fromLocalFile(local.absoluteFilePath());
    return QUrl::fromUserInput(target);
}
}

bool DesktopUrlOpener::open(const QString& target)
{
    return QDesktopServices::openUrl(targetUrl(target));
}

UrlOpener& desktopUrlOpener()
{
    static DesktopUrlOpener opener;
    return opener;
}
