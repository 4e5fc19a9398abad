// libFuzzer target for the MP3 length reader (scripts/fuzz mp3 builds and runs it):
// one walk over the tags gives a range inside the input; the length told at
// once, when it says it is exact, is the one every frame gives; and the frames
// counted in one, two or three pieces give one total. Inputs reach past the
// first frame's 256 KiB scan, so the length at once scales what it walked.
#include "player/engine/track/mp3/mp3_stream_length.h"
#include "player/engine/track/mp3/mp3_tags.h"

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

std::optional<mp3::StreamLength> walkedInChunks(const TrackBytes& file, const mp3::StreamStart& start,
                                                qsizetype pieces)
{
    const qsizetype chunk = std::max<qsizetype>(1, (file.size() + pieces - 1) / pieces);
    return start.counted ? start.counted : mp3::walkedLength(file, start, chunk);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TrackBytesInMemory file(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    const mp3::TagLayout tags = mp3::walkTags(file);
    if (tags.audio.begin < 0 || tags.audio.begin > tags.audio.end || tags.audio.end > file.size())
        fail("the audio range reaches outside the input");
    const auto start = mp3::streamStart(file, tags.audio);
    if (!start)
        return 0;
    const auto whole = walkedInChunks(file, *start, 1);
    const mp3::LengthAtOnce atOnce = mp3::lengthAtOnce(file, *start);
    if (atOnce.exact && !same(atOnce.length, whole))
        fail("the length told exact at once is not the one every frame gives");
    for (const qsizetype pieces : {2, 3}) {
        if (!same(walkedInChunks(file, *start, pieces), whole))
            fail("counted in pieces, the frames give another total");
    }
    return 0;
}
