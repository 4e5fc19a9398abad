#include "player/engine/track/mp3/mp3_frame_walk.h"

#include <algorithm>
#include <cstring>

namespace mp3 {
namespace {

// Every decision at a place reads no further than this: two frames and the
// header behind them. The largest frame of a bitrate index (MPEG-2 layer II
// at 160 kbit/s and 8 kHz, padded) is 2881 bytes.
constexpr qsizetype kLookahead = 8192;
// Two free-format frames, padded, and a header fit in the lookahead, so the
// second confirms the length the first is given (LAME's 640 kbit/s at 32 kHz
// is 2880 bytes).
constexpr qsizetype kLargestFreeFormatFrame = kLookahead / 2 - 8;
// The header and MPEG-1 mono side information: a header like it nearer than
// this lies in the frame's own bytes.
constexpr qsizetype kSmallestFreeFormatFrame = 4 + 17;

// The part of [begin, end) the walk is at, read a chunk at a time.
class Window {
public:
    Window(const TrackBytes& file, qsizetype begin, qsizetype end, qsizetype chunkBytes,
           const std::atomic<bool>* cancelled)
        : file_(file), start_(begin), end_(end), chunkBytes_(std::max<qsizetype>(chunkBytes, 1)),
          cancelled_(cancelled)
    {
    }

    // Makes the bytes from `at` up to kLookahead on at hand (fewer at the end).
    void holdAround(qsizetype at)
    {
        const qsizetype needed = std::min(at + kLookahead, end_);
        if (needed <= loadedEnd())
            return;
        const qsizetype drop = std::clamp<qsizetype>(at - start_, 0, bytes_.size());
        bytes_.remove(0, drop);
        start_ += drop;
        while (loadedEnd() < std::min(needed, end_) && !wasCancelled())
            readChunk();
    }

    qsizetype end() const { return end_; }
    qsizetype loadedEnd() const { return start_ + bytes_.size(); }
    bool wasCancelled() const { return cancelled_ && cancelled_->load(std::memory_order_relaxed); }
    const unsigned char* at(qsizetype where) const
    {
        return reinterpret_cast<const unsigned char*>(bytes_.constData()) + (where - start_);
    }
    bool holdsHeaderAt(qsizetype where) const { return where + 4 <= std::min(end_, loadedEnd()); }
    // The header at `where`, of `stream`'s free format when it is one.
    std::optional<FrameHeader> headerAt(qsizetype where, const FrameHeader* stream) const
    {
        if (!holdsHeaderAt(where))
            return std::nullopt;
        if (stream && stream->freeFormatBytes > 0)
            return parseFreeFormatHeader(at(where), stream->freeFormatBytes);
        return parseFrameHeader(at(where));
    }

private:
    // A short read means the file has shrunk: it ends there.
    void readChunk()
    {
        const qsizetype from = loadedEnd();
        const qsizetype wanted = std::min(chunkBytes_, end_ - from);
        const QByteArray chunk = file_.read(from, wanted);
        bytes_ += chunk;
        if (chunk.size() < wanted)
            end_ = loadedEnd();
    }

    const TrackBytes& file_;
    QByteArray bytes_;
    qsizetype start_;
    qsizetype end_;
    qsizetype chunkBytes_;
    const std::atomic<bool>* cancelled_;
};

bool continues(const std::optional<FrameHeader>& next, const FrameHeader& stream)
{
    return next && sameStream(stream, *next);
}

bool confirmed(const Window& window, qsizetype at, const FrameHeader& header)
{
    const qsizetype next = at + header.bytes;
    return next == window.end() || continues(window.headerAt(next, &header), header);
}

// A free-format header at `at` gives no length: its frame reaches the next
// header like it, and the frame behind that confirms the length.
std::optional<FrameHeader> freeFormatHeaderAt(const Window& window, qsizetype at)
{
    const unsigned char* first = window.at(at);
    const auto fields = parseFreeFormatHeader(first, 1); // its length is found below
    if (!fields)
        return std::nullopt;
    const int padding = fields->padded ? paddingBytes(*fields) : 0;
    const qsizetype last = at + kLargestFreeFormatFrame + padding;
    for (qsizetype next = at + kSmallestFreeFormatFrame; next <= last && window.holdsHeaderAt(next); ++next) {
        if (!sameFreeFormatHeader(first, window.at(next)))
            continue;
        const auto header = parseFreeFormatHeader(first, int(next - at) - padding);
        const auto second = window.headerAt(next, &*header);
        if (second && confirmed(window, next, *second))
            return header;
    }
    return std::nullopt;
}

std::optional<Frame> findIn(Window& window, qsizetype from, qsizetype limit, const FrameHeader* stream)
{
    for (qsizetype at = from; at < limit && at + 4 <= window.end(); ++at) {
        window.holdAround(at);
        const qsizetype scanEnd = std::min({window.loadedEnd(), window.end(), limit + 3}) - 3;
        if (at >= scanEnd)
            break;
        const void* sync = std::memchr(window.at(at), 0xFF, size_t(scanEnd - at));
        if (!sync) {
            at = scanEnd - 1;
            continue;
        }
        at += static_cast<const unsigned char*>(sync) - window.at(at);
        window.holdAround(at);
        auto header = window.headerAt(at, stream);
        if (!header && !stream)
            header = freeFormatHeaderAt(window, at);
        if (header && (!stream || sameStream(*stream, *header)) && confirmed(window, at, *header))
            return Frame{at, *header};
    }
    return std::nullopt;
}

} // namespace

std::optional<Frame> findFrame(const TrackBytes& file, qsizetype from, qsizetype limit, qsizetype end,
                               const FrameHeader* stream)
{
    Window window(file, from, end, kChunkBytes, nullptr);
    return findIn(window, from, limit, stream);
}

Walk walkFrames(const TrackBytes& file, const Frame& first, qsizetype stop, qsizetype end, qsizetype chunkBytes,
                const std::atomic<bool>* cancelled)
{
    const FrameHeader& stream = first.header;
    Window window(file, first.at, end, chunkBytes, cancelled);
    Walk walk;
    qsizetype at = first.at;
    while (at < stop && at + 4 <= window.end() && !window.wasCancelled()) {
        window.holdAround(at);
        const auto header = window.headerAt(at, &stream);
        if (continues(header, stream) && at + header->bytes <= window.end()) {
            walk.samples += quint64(header->samples);
            at += header->bytes;
            continue;
        }
        const auto next = findIn(window, at + 1, stop, &stream);
        at = next ? next->at : std::max(stop, at + 1);
    }
    walk.next = std::min(at, window.end());
    walk.cancelled = window.wasCancelled();
    return walk;
}

} // namespace mp3
