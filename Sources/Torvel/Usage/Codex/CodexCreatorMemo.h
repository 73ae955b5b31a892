#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace torvel {

// The creator account of each rollout, read once from its head: the first line never changes.
// A rollout without one is remembered too. Any thread; the read runs outside the lock.
class CodexCreatorMemo {
public:
    static constexpr std::size_t limit = 2'048;

    using Read = std::function<std::optional<std::string>(const std::string& path)>;

    std::optional<std::string> id(const std::string& forPath, const Read& read);

private:
    std::mutex lock;
    std::map<std::string, std::optional<std::string>> ids;
};

} // namespace torvel
