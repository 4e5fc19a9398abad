#pragma once

#include <QByteArray>
#include <QString>

// Why a track's name (locale bytes) cannot be given to the decoder, or empty
// when it can. A name holding NUL would be cut short and open another file; a
// pipe, device or socket (also through a link) can block its reader for good,
// so neither is ever opened.
QString trackFileRefusal(const QByteArray& localPath);
