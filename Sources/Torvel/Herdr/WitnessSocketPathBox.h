#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// The cards' captured environments from which herdr's socket path is found. The store replaces
// them on each heartbeat; the witness subscriber's queue and the label fetches resolve from them,
// so both go through the lock.
class WitnessSocketPathBox {
public:
    using Environment = std::map<std::string, std::string>;
    // A path is taken only when this accepts it; by default, a socket file of this user's.
    using Usable = std::function<bool(const std::string& path)>;

    explicit WitnessSocketPathBox(Usable isUsable = nullptr);

    void replaceEnvironments(std::vector<Environment> environments);
    std::vector<Environment> environments() const;
    // The first environment as the session's, the rest as peers, then the app's own environment
    // and home folder. Any thread.
    std::optional<std::string> resolve() const;

private:
    const Usable isUsable;
    mutable std::mutex lock;
    std::vector<Environment> captured;
};

} // namespace torvel
