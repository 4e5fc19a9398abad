#pragma once

#include "platform/numeric.h"
#include "player/media_player.h"

#include <QString>

#include <optional>
#include <utility>

// Runs one step that talks to the player; a player failure, or a number from
// it that does not fit, comes back as its text instead of escaping.
template <typename Step>
std::optional<QString> failureOf(Step&& step)
{
    try {
        step();
        return std::nullopt;
    } catch (const MediaPlayerError& error) {
        return error.message();
    } catch (const NumericOverflow& error) {
        return QString::fromStdString(error.what());
    }
}

// The Play command's rule: a failing step is skipped without a word.
template <typename Step>
void skipOnFailure(Step&& step)
{
    failureOf(std::forward<Step>(step));
}
