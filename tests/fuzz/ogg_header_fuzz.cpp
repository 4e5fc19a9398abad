// libFuzzer target for the Ogg reader (scripts/fuzz ogg builds and runs it):
// the first pages, the Vorbis identification header or OpusHead. A format and
// a reason never come together; a format is one a decoder makes; no more
// than the pages at the start are read, each once.
#include "player/engine/track/ogg_header.h"
#include "support/counted_bytes.h"
#include "fuzz/fuzz_fault.h"

#include <cstdint>

namespace {

bool isOpusRate(int rate)
{
    return rate == 8000 || rate == 12000 || rate == 16000 || rate == 24000 || rate == 48000;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CountedBytes file(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    const CodecHeader header = readOggHeader(file);
    if (header.decoded && !header.damage.isEmpty())
        fuzzFault("a format and a reason together");
    if (file.reads > 3 * 8 || file.largestRead > kLargestHeaderRead)
        fuzzFault("read past the pages that begin the streams");
    if (!header.decoded)
        return 0;
    const DecodedAudio& audio = *header.decoded;
    if (audio.rate <= 0 || audio.channels < 1 || audio.channels > 8)
        fuzzFault("a format no decoder makes");
    if (audio.codec == "opus" && !isOpusRate(audio.rate))
        fuzzFault("an Opus rate opusdec never decodes at");
    if (audio.codec != "opus" && audio.codec != "vorbis")
        fuzzFault("a codec not read");
    return 0;
}
