/*
 * Selects WAVE files with an odd data length and exactly one byte after it, and gives
 * pushWaveFilesThat that test for the wavparse.
 */
#include "player/engine/odd_wave_data.h"

#include "player/engine/wave_header.h"
#include "player/engine/wave_push_reading.h"

#include <filesystem>
#include <system_error>

namespace {

bool endsWithPadOfOddData(const QByteArray& localPath)
{
    const auto header = readWaveHeader(localPath);
    if (!header || header->dataBytes % 2 == 0)
        return false;
    std::error_code error;
    const auto fileBytes = std::filesystem::file_size(localPath.constData(), error);
    // Data of 101 bytes starting at 44 needs a file of 146; an unreadable size counts as no match.
    return !error && fileBytes == header->dataStart + header->dataBytes + 1;
}

} // namespace

void readOddWaveDataByPushes(GstElement* wavparse)
{
    pushWaveFilesThat(wavparse, endsWithPadOfOddData);
}
