#pragma once

#include "TorvelCore/Support/DelayedWork.h"
#include "TorvelCore/Support/WorkQueue.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>

namespace torvel {

// A thread of its own running work one item at a time, in the order it was handed in.
// Its label is "es.mirelund.skerrow." followed by its role ("transcript-tailer").
//
// Shutdown (the destructor): work already handed to `async` runs, also work that work adds;
// delayed work that is not yet due is dropped. Another thread must not use the queue once its
// destruction has begun. A queue destroyed from its own work lets that work finish first.
//
// Work should not throw; if it does, the queue logs it and goes on (`sync` rethrows it to its caller).
class SerialQueue final : public WorkQueue {
public:
    explicit SerialQueue(std::string_view role);
    ~SerialQueue() override;

    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const std::string& label() const;

    void async(std::function<void()> work);
    void post(std::function<void()> work) override { async(std::move(work)); }

    // Runs `work` after `seconds` unless the handle is cancelled first.
    DelayedWork asyncAfter(double seconds, std::function<void()> work);

    // Runs `work` on the queue and waits for it, giving its result. Called from the queue's own
    // work it runs at once, in place, instead of waiting on itself.
    template <typename Work>
    auto sync(Work&& work) -> std::invoke_result_t<Work&> {
        using Result = std::invoke_result_t<Work&>;
        static_assert(!std::is_reference_v<Result>, "sync gives values: a reference would outlive the queue's hold");
        if constexpr (std::is_void_v<Result>) {
            runSync([&work] { work(); });
        } else {
            std::optional<Result> result;
            runSync([&work, &result] { result.emplace(work()); });
            return std::move(*result);
        }
    }

    // Whether the calling code is running on this queue.
    bool isCurrent() const;

private:
    struct Core;

    void runSync(const std::function<void()>& work);

    std::shared_ptr<Core> core;
    std::thread worker;
};

} // namespace torvel
