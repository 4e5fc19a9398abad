// libFuzzer target for the MP4 box reader (scripts/fuzz mp4 builds and runs
// it): the walk to the moov box and into its tracks reads box headers only,
// a bounded number of them; a format and a reason never come together. The
// input's first bytes are also read as an AudioSpecificConfig.
#include "player/engine/track/mp4_header.h"
#include "support/counted_bytes.h"
#include "fuzz/fuzz_fault.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const CountedBytes file(bytes);
    const CodecHeader header = readMp4Header(file);
    if (header.decoded && !header.damage.isEmpty())
        fuzzFault("a format and a reason together");
    // A box header each, and per track its sound entry's fields and esds.
    if (file.reads > 4096 + 2 * 4096 || file.largestRead > 512)
        fuzzFault("read more than the boxes' headers and one descriptor");
    if (header.decoded && (header.decoded->rate <= 0 || header.decoded->channels < 2 || header.decoded->channels > 8))
        fuzzFault("a format faad never makes");
    if (const auto config = parseAudioSpecificConfig(bytes.first(std::min<qsizetype>(bytes.size(), 8)).toByteArray())) {
        if (config->rate <= 0 || config->channels < 0 || config->channels > 8)
            fuzzFault("a configuration out of its fields' range");
    }
    return 0;
}
