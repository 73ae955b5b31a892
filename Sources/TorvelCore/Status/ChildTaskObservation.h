#pragma once

#include <set>
#include <string>

namespace torvel {

// What the app last saw of a session's child tasks. Never stored.
struct ChildTaskObservation {
    std::set<std::string> waiting;  // ids of child tasks that wait for the user
    bool working = false;           // some child task is working

    bool operator==(const ChildTaskObservation&) const = default;
};

} // namespace torvel
