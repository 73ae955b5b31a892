/*
 * Runs work on one thread that shares a `Core` with the queue object. Immediate work goes into a
 * ready list and delayed work into a map ordered by due time. The thread moves due items to the
 * ready list, runs them one at a time with the lock released, and sleeps until the next due time
 * or a wake. Once the thread has finished, new work is dropped, except that a synchronous call
 * runs in its caller.
 */
#include "TorvelCore/Support/SerialQueue.h"

#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Support/SteadyDuration.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <pthread.h>

namespace torvel {

namespace {

using Clock = std::chrono::steady_clock;

// An item ready to run: plain work, or delayed work that is claimed only when its turn comes,
// so a cancel up to that moment still holds.
struct ReadyItem {
    std::function<void()> work;
    DelayedWork delayed;
};

} // namespace

// Owned by both the queue and its thread, so it outlives a queue destroyed by its own work. `lock`
// guards the lists and both flags; `label` is set before the thread starts and only read
// afterwards.
struct SerialQueue::Core {
    std::string label;
    std::mutex lock;
    std::condition_variable wake;
    std::deque<ReadyItem> ready;
    std::multimap<Clock::time_point, DelayedWork> delayed;   // equal due times keep their order
    bool stopping = false;
    bool finished = false;
};

namespace {

// The core this thread serves, null on a thread that serves none; it is compared, never followed.
thread_local const void* runningCore = nullptr;

void runItem(ReadyItem& item, const std::string& label) {
    std::function<void()> work = item.work ? std::move(item.work) : item.delayed.claim();
    if (!work) return;
    try {
        work();
    } catch (const std::exception& failure) {
        Log("SerialQueue").error("⚠️ work threw queue=" + label + " error=" + failure.what());
    } catch (...) {
        Log("SerialQueue").error("⚠️ work threw queue=" + label);
    }
}

template <typename CoreType>
void serve(const std::shared_ptr<CoreType>& core, const std::string& role) {
    runningCore = core.get();
    // Thread names are limited to 15 bytes; the role is the telling part of the label.
    pthread_setname_np(pthread_self(), role.substr(0, 15).c_str());

    std::unique_lock locked(core->lock);
    for (;;) {
        const auto now = Clock::now();
        // Due items join the end of the ready list, behind work already waiting there. This is
        // done on every round, so a steady flow of immediate work cannot hold them back.
        while (!core->delayed.empty() && core->delayed.begin()->first <= now) {
            core->ready.push_back(ReadyItem{nullptr, std::move(core->delayed.begin()->second)});
            core->delayed.erase(core->delayed.begin());
        }
        if (!core->ready.empty()) {
            ReadyItem item = std::move(core->ready.front());
            core->ready.pop_front();
            locked.unlock();
            runItem(item, core->label);
            item = ReadyItem{};   // captures are released before the lock is taken again
            locked.lock();
            continue;
        }
        // Looked at only when the ready list is empty, which is what lets work handed in earlier,
        // and work it adds, still run.
        if (core->stopping) break;
        if (core->delayed.empty()) {
            core->wake.wait(locked);
        } else {
            // Any wake just starts another round that looks at the lists again, so a spurious one
            // does no harm and a newly added earlier item shortens the wait.
            core->wake.wait_until(locked, core->delayed.begin()->first);
        }
    }
    core->finished = true;
    // `finished` is set under the same lock as the last look at the lists, so no item can slip in
    // between. The dropped work is destroyed after the unlock, since its captures may run code
    // that takes this lock.
    auto dropped = std::move(core->delayed);
    core->delayed.clear();
    locked.unlock();
    dropped.clear();
    runningCore = nullptr;
}

} // namespace

SerialQueue::SerialQueue(std::string_view role) : core(std::make_shared<Core>()) {
    core->label.append(Log::subsystem).append(".").append(role);
    worker = std::thread([core = core, role = std::string(role)] { serve(core, role); });
}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard guard(core->lock);
        core->stopping = true;
    }
    core->wake.notify_all();
    if (worker.get_id() == std::this_thread::get_id()) {
        // Destroyed by its own work: the thread holds the core and winds down after this item.
        worker.detach();
    } else {
        worker.join();
    }
}

const std::string& SerialQueue::label() const { return core->label; }

bool SerialQueue::isCurrent() const { return runningCore == core.get(); }

void SerialQueue::async(std::function<void()> work) {
    {
        std::lock_guard guard(core->lock);
        if (core->finished) return;
        core->ready.push_back(ReadyItem{std::move(work), {}});
    }
    core->wake.notify_one();
}

DelayedWork SerialQueue::asyncAfter(double seconds, std::function<void()> work) {
    DelayedWork handle = DelayedWork::holding(std::move(work));
    const auto due = Clock::now() + steadyDuration(seconds);
    {
        std::lock_guard guard(core->lock);
        // No thread is left to run the work, so the handle comes back cancelled.
        if (core->finished) {
            handle.cancel();
            return handle;
        }
        core->delayed.emplace(due, handle);
    }
    core->wake.notify_one();
    return handle;
}

void SerialQueue::runSync(const std::function<void()>& work) {
    // Waiting here would block the very thread that has to run the work.
    if (isCurrent()) {
        work();
        return;
    }
    std::mutex doneLock;
    std::condition_variable doneSignal;
    bool done = false;
    std::exception_ptr failure;
    auto task = [&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Signalling under the lock keeps the waiter from returning, and destroying these locals,
        // in the middle of the call.
        std::lock_guard guard(doneLock);
        done = true;
        doneSignal.notify_one();
    };
    bool runHere = false;
    {
        std::lock_guard guard(core->lock);
        if (core->finished) runHere = true;   // the thread is gone: nothing is left to order against
        else core->ready.push_back(ReadyItem{task, {}});
    }
    if (runHere) {
        task();
    } else {
        core->wake.notify_one();
        std::unique_lock waiting(doneLock);
        doneSignal.wait(waiting, [&] { return done; });
    }
    // A throw on the queue's thread is carried over to the caller here, so `runItem` never sees or
    // logs it.
    if (failure) std::rethrow_exception(failure);
}

} // namespace torvel
