#pragma once

#include <QByteArrayView>
#include <QString>

// The playlist reader's rules for any bytes: no entry holds a line end or is
// longer than any path; reading in two pieces split at `split` gives what
// reading the whole does; read, write, read gives the same entries; and writing
// those again gives the same bytes. Returns what broke, or empty.
// Shared by the tests and the fuzz target.
QString playlistRoundTripFault(QByteArrayView bytes, qsizetype split);
