/*
 * Builds the exception with its text both for what() and as a QString.
 */
#include "platform/url_opener.h"

UrlOpenError::UrlOpenError(const QString& description, int number)
    : std::runtime_error(description.toStdString()), description_(description), number_(number)
{
}
