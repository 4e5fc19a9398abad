/*
 * Finds a report's file by overload: the template reads `serial`, while the two plain functions
 * take precedence for a join, filed under the track it leaves, and for levels, which have no file.
 */
#include "player/engine/engine_reports.h"

namespace {
template <typename Report> std::optional<quint64> fileOfReport(const Report& report)
{
    return report.serial;
}

std::optional<quint64> fileOfReport(const engine_report::Joined& join)
{
    return join.previousSerial;
}

std::optional<quint64> fileOfReport(const engine_report::LevelsHeard&)
{
    return std::nullopt;
}
} // namespace

std::optional<quint64> fileOf(const EngineReport& told)
{
    return std::visit([](const auto& one) { return fileOfReport(one); }, told);
}
