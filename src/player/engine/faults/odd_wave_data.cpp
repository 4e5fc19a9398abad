/*
 * Compares the end of a WAVE data chunk with the file's length.
 */
#include "player/engine/faults/odd_wave_data.h"

bool endsWithPadOfOddData(const WaveHeader& header, qsizetype fileBytes)
{
    // With data at 44 and 3 bytes long, only a 48-byte file matches.
    return header.dataBytes % 2 == 1 && quint64(fileBytes) == header.dataStart + header.dataBytes + 1;
}
