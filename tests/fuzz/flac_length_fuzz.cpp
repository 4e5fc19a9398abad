// libFuzzer target for the FLAC length reader (scripts/fuzz flac-length builds and runs it):
// whatever the bytes, the reader stays inside them (AddressSanitizer tells
// otherwise), ends, and a length it gives has STREAMINFO's 20-bit rate.
#include "player/engine/track/flac_length.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* fault)
{
    std::fprintf(stderr, "%s\n", fault);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const TrackBytesInMemory file(bytes);
    const auto length = flacLength(file, readFlacMetadata(file));
    if (!length)
        return 0;
    if (length->sampleRate <= 0 || length->sampleRate >= (1 << 20))
        fail("a length at a rate STREAMINFO cannot hold");
    return 0;
}
