#pragma once

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

// How long the window waits on a look-up whose answer it needs before it
// goes on; a share that answers no sooner is taken as gone.
inline constexpr std::chrono::milliseconds kWindowLookUpBound{300};

// Runs work that may wait on a file on a thread of its own and waits for its
// answer up to `bound`; none when it took longer. The thread is never joined:
// a look-up that never returns is left to end on its own, so work owns all it
// uses, and never throws.
template <typename Work>
auto answerInTime(std::chrono::milliseconds bound, Work work) -> std::optional<decltype(work())>
{
    using Result = decltype(work());
    auto promise = std::make_shared<std::promise<Result>>();
    std::future<Result> answer = promise->get_future();
    std::thread([promise, work = std::move(work)]() mutable { promise->set_value(work()); }).detach();
    if (answer.wait_for(bound) != std::future_status::ready)
        return std::nullopt;
    return answer.get();
}
