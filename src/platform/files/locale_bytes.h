#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Text in the locale's 8-bit encoding (UTF-8 for Qt 6 on Unix), without loss:
// a byte that is not part of valid UTF-8 is kept as the lone surrogate
// U+DC80 + byte, so any path read from a file is written back byte for byte.
QString fromLocaleBytes(QByteArrayView bytes);
QByteArray toLocaleBytes(QStringView text);
