#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <utility>

namespace torvel::testing {

// A private Xvfb server for tests that need a real X display. It picks a free display number
// itself, accepts connections once `start` returns, and is killed when the handle goes (or when
// the thread that started it ends, so start it on the test's main thread).
class XvfbDisplay {
public:
    // None with the reason in `skipReason` when this machine has no Xvfb; `failure` when it has
    // one that did not come up.
    static std::unique_ptr<XvfbDisplay> start(std::string& skipReason, std::string& failure);
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // ":<number>", to hand to xcb_connect or to put in DISPLAY.
    const std::string& name() const { return displayName; }

    static constexpr const char* executable = "/usr/bin/Xvfb";

private:
    XvfbDisplay(pid_t pid, std::string name) : serverPid(pid), displayName(std::move(name)) {}

    pid_t serverPid = -1;
    std::string displayName;
};

} // namespace torvel::testing
