// libFuzzer target for the MP3 length reader (scripts/fuzz mp3 builds and runs it):
// the tag-stripped range lies inside the input, and the frames counted in one,
// two or three pieces give one total.
#include "player/engine/mp3/mp3_stream_length.h"
#include "player/engine/mp3/mp3_tags.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* fault)
{
    std::fprintf(stderr, "%s\n", fault);
    std::abort();
}

bool same(const std::optional<mp3::StreamLength>& one, const std::optional<mp3::StreamLength>& other)
{
    return one.has_value() == other.has_value()
        && (!one || (one->samples == other->samples && one->sampleRate == other->sampleRate));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const mp3::BytesInMemory file(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    const mp3::ByteRange audio = mp3::walkTags(file).audio;
    if (audio.begin < 0 || audio.begin > audio.end || audio.end > file.size())
        fail("the audio range reaches outside the input");
    const auto whole = mp3::streamLength(file, file.size() + 1);
    for (const qsizetype pieces : {2, 3}) {
        if (!same(mp3::streamLength(file, std::max<qsizetype>(1, (file.size() + pieces - 1) / pieces)), whole))
            fail("counted in pieces, the frames give another total");
    }
    return 0;
}
