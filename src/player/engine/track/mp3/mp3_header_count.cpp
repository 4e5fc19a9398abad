#include "player/engine/track/mp3/mp3_header_count.h"

#include <cmath>

namespace mp3 {
namespace {

// The byte count is exact by construction and so is the mean at a constant
// bitrate; what a sound file may still differ by is the header frame (counted
// in the bytes by some encoders), a last frame cut short, junk of about a
// frame at either end and a tag of a kind not stripped: a few frames. The
// share covers encoders whose counts drift with the length (0.1 % is 3.6 s in
// an hour). A file cut by half a percent or more is walked.
constexpr int kFramesOfSlack = 4;
constexpr double kShareOfSlack = 0.001;

// A free-format stream's frames are of one length but for the padding, which
// its bitrate spreads; LAME's byte count there holds the header frame too.
double meanFrameOf(const InfoHeader& info, const FrameHeader& header)
{
    if (header.freeFormatBytes > 0)
        return meanFrameBytes(header);
    if (info.bytes && *info.bytes > 0)
        return double(*info.bytes) / *info.frames;
    return meanFrameBytes(header);
}

} // namespace

bool headerCountFits(const InfoHeader& info, const Frame& headerFrame, qsizetype audioEnd)
{
    if (!info.frames || *info.frames == 0)
        return false;
    const FrameSizes sizes = frameSizes(headerFrame.header);
    const double mean = meanFrameOf(info, headerFrame.header);
    if (mean < sizes.smallest || mean > sizes.largest)
        return false;
    const double counted = mean * *info.frames;
    const double held = double(audioEnd - (headerFrame.at + headerFrame.header.bytes));
    return std::abs(counted - held) <= kFramesOfSlack * sizes.largest + kShareOfSlack * counted;
}

} // namespace mp3
