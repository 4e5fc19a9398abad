#pragma once

#include "player/engine/track/mp3/mp3_frame_header.h"

#include <QByteArrayView>
#include <optional>

namespace mp3 {

// What an encoder wrote into the stream's first frame, which holds no audio:
// a Xing/Info header (with LAME's tag behind it) or a VBRI header.
struct InfoHeader {
    std::optional<quint32> frames; // the audio frames that follow
    std::optional<quint32> bytes; // the stream's bytes, as the encoder counted them
    int encoderDelay = 0; // samples at the start that are not the input's
    int padding = 0; // samples at the end that are not the input's
};

// `frame` starts at the first frame's header and holds at least that frame.
std::optional<InfoHeader> readInfoHeader(QByteArrayView frame, const FrameHeader& header);

} // namespace mp3
