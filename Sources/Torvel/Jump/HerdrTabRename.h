#pragma once

#include <functional>
#include <string>

namespace torvel {

// The store's "tab.rename" request to herdr: sent from a pool thread with a 2 s limit, so the
// main thread never waits on herdr; `done` runs later on the main thread with whether herdr took it.
namespace HerdrTabRename {

inline constexpr double timeout = 2;

void rename(const std::string& socketPath, const std::string& tabID, const std::string& label,
            std::function<void(bool renamed)> done);

} // namespace HerdrTabRename

} // namespace torvel
