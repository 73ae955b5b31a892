#pragma once

#include <memory>
#include <string>

namespace torvel {

// The injectable home folder. No code reads the environment's home directly: every
// reader of files under home goes through `TorvelHome::current()`.
struct TorvelHome {
    std::string path;
    std::string standardizedPath;

    TorvelHome(std::string path, std::string standardizedPath);
    explicit TorvelHome(std::string path);

    // The current user's home directory.
    static TorvelHome system();
    // Its path alone, for a reader that asks often and needs no standardized form.
    static std::string systemPath();

    // The process-wide home: the last value set, else `system()` computed once.
    static TorvelHome current();
    // The same without copying it; a new value set is a new pointer, so callers can key memos by it.
    static std::shared_ptr<const TorvelHome> shared();
    static void setCurrent(TorvelHome home);

    bool operator==(const TorvelHome&) const = default;
};

} // namespace torvel
