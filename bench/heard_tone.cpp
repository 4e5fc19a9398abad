// What a recording of the null sink (raw S16LE stereo at 44.1 kHz on standard
// input) holds, from its left channel:
//   heard_tone join [SECONDS]
//     the longest silence inside the sound (or its first SECONDS), in ms, the
//     largest step between consecutive samples, where it is (s from the first
//     sound) and how long the sound lasts (s): the join of two halves of one tone;
//   heard_tone sweep F0 F1 SECONDS
//     where in a linear sweep from F0 to F1 Hz over SECONDS the sound starts
//     (s into the file): its frequency just after the first sound, measured by
//     interpolated zero crossings, tells its time.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double kRate = 44100;
// Louder than any noise, quieter than the tone's peak (half of full scale).
constexpr int kSoundThreshold = 2000;
constexpr int kSilenceThreshold = 200;
// The sweep's frequency is read over this window, this far after the first sound.
constexpr double kSweepDelay = 0.010;
constexpr double kSweepWindow = 0.020;

std::vector<int> leftChannel()
{
    std::vector<int> left;
    int16_t frame[2];
    while (std::fread(frame, sizeof frame, 1, stdin) == 1)
        left.push_back(frame[0]);
    return left;
}

bool loud(int sample)
{
    return std::abs(sample) > kSoundThreshold;
}

int join(const std::vector<int>& recorded, double seconds)
{
    auto begin = std::find_if(recorded.begin(), recorded.end(), loud);
    // What follows the first SECONDS of sound is left out: a list played round again.
    const std::vector<int> left(begin, seconds > 0 && recorded.end() - begin > long(seconds * kRate)
                                           ? begin + long(seconds * kRate)
                                           : recorded.end());
    begin = left.begin();
    const auto end = std::find_if(left.rbegin(), left.rend(), loud).base();
    if (begin >= end) {
        std::puts("no sound");
        return 1;
    }
    int run = 0, longestRun = 0, largestStep = 0;
    long largestStepAt = 0;
    for (auto sample = begin + 1; sample != end; ++sample) {
        run = std::abs(*sample) < kSilenceThreshold ? run + 1 : 0;
        longestRun = std::max(longestRun, run);
        const int step = std::abs(*sample - *(sample - 1));
        if (step > largestStep) {
            largestStep = step;
            largestStepAt = sample - begin;
        }
    }
    std::printf("%.1f %d %.3f %.3f\n", longestRun * 1000 / kRate, largestStep, largestStepAt / kRate,
                (end - begin) / kRate);
    return 0;
}

// The time, in samples, where the signal crosses zero upwards between i-1 and i.
double crossingAt(const std::vector<int>& left, size_t i)
{
    const double a = left[i - 1], b = left[i];
    return double(i - 1) + a / (a - b);
}

int sweep(const std::vector<int>& left, double f0, double f1, double seconds)
{
    const auto begin = std::find_if(left.begin(), left.end(), loud);
    if (begin == left.end()) {
        std::puts("no sound");
        return 1;
    }
    const size_t onset = begin - left.begin();
    const size_t from = onset + size_t(kSweepDelay * kRate);
    const size_t to = std::min(left.size(), from + size_t(kSweepWindow * kRate));
    double first = -1, last = -1;
    int periods = -1;
    for (size_t i = from + 1; i < to; ++i)
        if (left[i - 1] < 0 && left[i] >= 0) {
            last = crossingAt(left, i);
            if (first < 0)
                first = last;
            ++periods;
        }
    if (periods < 2) {
        std::puts("no tone");
        return 1;
    }
    const double frequency = periods * kRate / (last - first);
    const double windowMiddle = (first + last) / 2 - double(onset);
    const double atMiddle = (frequency - f0) * seconds / (f1 - f0);
    std::printf("%.4f\n", atMiddle - windowMiddle / kRate);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "join" && argc <= 3)
        return join(leftChannel(), argc == 3 ? std::atof(argv[2]) : 0);
    if (mode == "sweep" && argc == 5)
        return sweep(leftChannel(), std::atof(argv[2]), std::atof(argv[3]), std::atof(argv[4]));
    std::fprintf(stderr, "usage: heard_tone join [SECONDS] | heard_tone sweep F0 F1 SECONDS (S16LE stereo on stdin)\n");
    return 2;
}
