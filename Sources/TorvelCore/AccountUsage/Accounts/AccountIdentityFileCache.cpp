#include "TorvelCore/AccountUsage/Accounts/AccountIdentityFileCache.h"

#include "TorvelCore/AccountUsage/Accounts/SessionAccountResolver.h"
#include "TorvelCore/Support/FileContents.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>

namespace torvel {

namespace {

// Every link resolved; a path that no longer exists is only tidied, so its entry can still go.
std::string resolved(const std::string& path) {
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    if (real) return real.get();
    std::string tidy = std::filesystem::path(path).lexically_normal().string();
    while (tidy.size() > 1 && tidy.back() == '/') tidy.pop_back();
    return tidy;
}

} // namespace

std::optional<AccountIdentityFileCache::Stamp> AccountIdentityFileCache::stamp(const std::string& atPath) {
    struct stat status {};
    if (::stat(atPath.c_str(), &status) != 0) return std::nullopt;
    const TimePoint modified = saturatingTimePoint(status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
    return Stamp{modified, static_cast<std::int64_t>(status.st_size)};
}

std::optional<Bytes> AccountIdentityFileCache::contents(const std::string& atPath) {
    return FileContents::read(atPath, std::numeric_limits<std::size_t>::max());
}

SessionAccountRead AccountIdentityFileCache::read(const std::string& path, const StampFunction& stampOf,
                                                  const ContentsFunction& contentsOf) {
    const std::string key = resolved(path);
    const std::optional<Stamp> now = stampOf(key);
    if (!now) {
        const std::lock_guard guard(lock);
        entries.erase(key);
        return SessionAccountRead::of(SessionAccountRead::Kind::absent);
    }
    {
        const std::lock_guard guard(lock);
        if (const auto found = entries.find(key); found != entries.end() && found->second.first == *now) {
            return found->second.second;
        }
    }
    const SessionAccountRead fresh = SessionAccountResolver::parse(contentsOf(key));
    if (fresh.kind == SessionAccountRead::Kind::corrupt) return fresh;
    const std::lock_guard guard(lock);
    entries.insert_or_assign(key, std::make_pair(*now, fresh));
    return fresh;
}

} // namespace torvel
