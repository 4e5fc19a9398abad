#pragma once

#include <QString>

#include <optional>

// file:// URIs and local names, byte for byte: a URI's percent-encoded bytes
// are the name's bytes, whether or not they are UTF-8 (locale_bytes.h).
QString fileUriOf(const QString& absoluteName);

struct UriName {
    enum class Kind { LocalFile, NotLocal, Malformed };
    Kind kind = Kind::Malformed;
    QString name; // absolute, for a local file only
};
// A file:// URI names a local file when its host is empty or "localhost";
// another scheme or host is not local; no scheme, or a relative path, is malformed.
UriName nameOfUri(const QString& uri);
