#pragma once

#include "TorvelCore/NeedsYouShortcut/ShortcutEntry.h"
#include "TorvelCore/NeedsYouShortcut/ShortcutRunOutcome.h"
#include "TorvelCore/Process/ProcessHandle.h"

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace torvel {

// How the app reaches the user's needs-you commands. Blocking: callers run it off the main thread.
class ShortcutRunning {
public:
    using OnLaunch = std::function<void(pid_t pid, ProcessHandle handle)>;

    virtual ~ShortcutRunning() = default;
    // The commands, in their natural order; an empty list for a missing folder, none for one the
    // app will not run from.
    virtual std::optional<std::vector<ShortcutEntry>> list() const = 0;
    // Runs the command with `input` on its standard input; `onLaunch` is called once on this
    // thread right after the start, before any input is written.
    virtual ShortcutRunOutcome run(const std::string& identifier, const std::string& input,
                                   const OnLaunch& onLaunch) const = 0;
};

} // namespace torvel
