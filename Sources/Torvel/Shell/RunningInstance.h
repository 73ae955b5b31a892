#pragma once

#include <cstdint>

namespace torvel {

// A running copy of an application, as the old-instance guard sees it.
class RunningInstance {
public:
    virtual ~RunningInstance() = default;

    virtual bool isTerminated() const = 0;
    virtual std::int32_t processIdentifier() const = 0;
    // Asks the application to quit; the answer only says whether the request was sent.
    virtual bool terminate() = 0;
    // Kills the application; the answer only says whether the kill was sent.
    virtual bool forceTerminate() = 0;
};

} // namespace torvel
