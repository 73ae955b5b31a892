#pragma once

#include "TorvelCore/AccountUsage/Accounts/SessionAccountRead.h"
#include "TorvelCore/Support/Bytes.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace torvel {

// The last read of each identity file, reused while the file's modification time and size stay
// the same, so probing many sessions of one folder parses its file once. Shared by every reader
// in the process; the lock guards only the map, never a file read.
class AccountIdentityFileCache {
public:
    // What identifies one version of a file.
    struct Stamp {
        TimePoint modified{};
        std::int64_t size = 0;

        bool operator==(const Stamp&) const = default;
    };

    using StampFunction = std::function<std::optional<Stamp>(const std::string& path)>;
    using ContentsFunction = std::function<std::optional<Bytes>(const std::string& path)>;

    // The file's modification time (to the microsecond) and size, links followed; none when it
    // cannot be queried.
    static std::optional<Stamp> stamp(const std::string& atPath);
    // The whole file, links followed; none when it cannot be read.
    static std::optional<Bytes> contents(const std::string& atPath);

    // `path` with its links resolved is the key, and what both functions receive. A corrupt file
    // is never kept, so it is parsed on every read until it mends.
    SessionAccountRead read(const std::string& path, const StampFunction& stampOf = stamp,
                            const ContentsFunction& contentsOf = contents);

private:
    std::mutex lock;
    std::map<std::string, std::pair<Stamp, SessionAccountRead>> entries;
};

} // namespace torvel
