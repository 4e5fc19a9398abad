// libFuzzer target for the FLAC metadata reader (scripts/fuzz flac builds and
// runs it): STREAMINFO read or a reason told, never both; what it gives is a
// format flacdec can make; the walk over the blocks stays bounded and ends
// inside the input.
#include "player/engine/track/flac_header.h"
#include "support/counted_bytes.h"
#include "fuzz/fuzz_fault.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CountedBytes file(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    const FlacMetadata metadata = readFlacMetadata(file);
    if (metadata.streamInfo.has_value() == !metadata.damage.isEmpty())
        fuzzFault("STREAMINFO and a reason together, or neither");
    if (file.reads > 20003 || file.largestRead > 34)
        fuzzFault("the walk over the blocks read more than their headers");
    if (!metadata.streamInfo)
        return 0;
    const FlacStreamInfo& info = *metadata.streamInfo;
    if (info.sampleRate == 0 || info.channels < 1 || info.channels > 8 || info.bitsPerSample < 1
        || info.bitsPerSample > 32)
        fuzzFault("a STREAMINFO no encoder can write");
    if (metadata.audioStart != -1 && (metadata.audioStart < 42 || metadata.audioStart > file.size()))
        fuzzFault("the frames begin outside the input");
    const CodecHeader header = flacCodecHeader(metadata);
    if (!header.decoded || header.decoded->rate != int(info.sampleRate) || header.decoded->channels != info.channels)
        fuzzFault("the format is not STREAMINFO's");
    return 0;
}
