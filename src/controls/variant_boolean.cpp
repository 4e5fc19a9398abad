/*
 * Turns a stored value into a bool by its type: text goes through textToBoolean, and what is
 * neither Boolean nor text must convert to a number.
 */
#include "controls/variant_boolean.h"

namespace {
bool textToBoolean(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool isNumber = false;
    // Read in the C locale: "0.0" gives false, "-1" true, and empty text is no number.
    const double number = trimmed.toDouble(&isNumber);
    if (!isNumber)
        throw BooleanConversionError();
    return number != 0.0;
}
}

bool toBoolean(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    // QVariant's own toBool would take a text such as "abc" as true.
    case QMetaType::QString:
        return textToBoolean(value.toString());
    case QMetaType::QByteArray:
        return textToBoolean(QString::fromUtf8(value.toByteArray()));
    default:
        break;
    }
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (!isNumber)
        throw BooleanConversionError();
    return number != 0.0;
}
