/*
 * Finds MPEG audio frames in a byte view and adds up the samples of one stream, on several threads
 * when asked for more than one piece. walkedSamples lets findFrame pick a start near each
 * boundary, has walkPiece count from there, then joins the counts in order, accepting a piece only
 * if the one before it ended exactly at its start. The threads only read the shared bytes, which
 * must stay valid until the call returns.
 */
#include "player/engine/mp3/mp3_frame_walk.h"

#include <algorithm>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

namespace mp3 {
namespace {

// Below this a walk takes well under a millisecond and threads cost more.
constexpr qsizetype kBytesPerPiece = 16 << 20;
constexpr unsigned kMostPieces = 8;

const unsigned char* bytesAt(QByteArrayView file, qsizetype at)
{
    return reinterpret_cast<const unsigned char*>(file.data()) + at;
}

std::optional<FrameHeader> headerAt(QByteArrayView file, qsizetype at, qsizetype end)
{
    return at + 4 <= end ? parseFrameHeader(bytesAt(file, at)) : std::nullopt;
}

bool continues(const std::optional<FrameHeader>& next, const FrameHeader& stream)
{
    return next && sameStream(stream, *next);
}

bool confirmed(QByteArrayView file, qsizetype at, const FrameHeader& header, qsizetype end)
{
    const qsizetype next = at + header.bytes;
    // The last frame needs no successor if it ends exactly at `end`; one to three stray bytes
    // behind it leave it unconfirmed.
    return next == end || continues(headerAt(file, next, end), header);
}

struct Piece {
    quint64 samples = 0;
    qsizetype next = 0; // the first frame at or after the piece's end; `end` when none
};

// Counts the frames that start before `stop`.
Piece walkPiece(QByteArrayView file, qsizetype at, const FrameHeader& stream, qsizetype stop, qsizetype end)
{
    Piece piece;
    while (at < stop && at + 4 <= end) {
        const auto header = headerAt(file, at, end);
        // A frame in step with the stream counts without a look at its successor, but not if `end`
        // cuts it off.
        if (continues(header, stream) && at + header->bytes <= end) {
            piece.samples += quint64(header->samples);
            at += header->bytes;
            continue;
        }
        const auto next = findFrame(file, at + 1, end, &stream);
        at = next ? next->at : end;
    }
    // A frame belongs to the piece it starts in, so `next` may lie beyond `stop`.
    piece.next = std::min(at, end);
    return piece;
}

} // namespace

std::optional<Frame> findFrame(QByteArrayView file, qsizetype from, qsizetype end, const FrameHeader* stream)
{
    for (qsizetype at = from; at + 4 <= end; ++at) {
        // The search stops three bytes short of `end`, so a hit has the four bytes a header needs.
        const void* sync = std::memchr(bytesAt(file, at), 0xFF, size_t(end - 3 - at));
        if (!sync)
            return std::nullopt;
        at = static_cast<const unsigned char*>(sync) - bytesAt(file, 0);
        const auto header = headerAt(file, at, end);
        if (header && (!stream || sameStream(*stream, *header)) && confirmed(file, at, *header, end))
            return Frame{at, *header};
    }
    return std::nullopt;
}

unsigned walkPieces(qsizetype bytes)
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // 40 MiB gives 2 pieces on two or more cores; below 16 MiB the quotient 0 is raised to 1.
    return unsigned(std::clamp<qsizetype>(bytes / kBytesPerPiece, 1, std::min(cores, kMostPieces)));
}

quint64 walkedSamples(QByteArrayView file, const Frame& first, qsizetype end, unsigned pieces)
{
    const FrameHeader& stream = first.header;
    if (pieces <= 1)
        return walkPiece(file, first.at, stream, end, end).samples;
    std::vector<qsizetype> starts{first.at};
    for (unsigned piece = 1; piece < pieces; ++piece) {
        const qsizetype boundary = first.at + (end - first.at) * piece / pieces;
        const auto frame = findFrame(file, boundary, end, &stream);
        // With no frame left the start is `end`, and the pieces from there on count nothing.
        starts.push_back(frame ? frame->at : end);
    }
    starts.push_back(end);
    std::vector<std::future<Piece>> walks;
    for (unsigned piece = 0; piece < pieces; ++piece)
        walks.push_back(std::async(std::launch::async, walkPiece, file, starts[piece], stream,
                                   starts[piece + 1], end));
    quint64 samples = 0;
    for (unsigned piece = 0; piece < pieces; ++piece) {
        const Piece walked = walks[piece].get();
        samples += walked.samples;
        // The samples so far cover the frames before `walked.next`, so walking on from there
        // neither skips nor repeats one.
        if (walked.next != starts[piece + 1]) {
            for (unsigned rest = piece + 1; rest < pieces; ++rest)
                walks[rest].wait();
            return samples + walkPiece(file, walked.next, stream, end, end).samples;
        }
    }
    return samples;
}

} // namespace mp3
