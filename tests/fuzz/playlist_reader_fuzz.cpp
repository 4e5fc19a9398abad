// libFuzzer target for the playlist reader's rules (scripts/fuzz builds and runs it).
#include "support/playlist_round_trip.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = size == 0 ? 0 : data[size / 2] % (bytes.size() + 1);
    const QString fault = playlistRoundTripFault(bytes, split);
    if (!fault.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(fault));
        std::abort();
    }
    return 0;
}
