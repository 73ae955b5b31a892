#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// Which socket file belongs to the herdr that runs a session: from the session's own
// environment, other sessions', the app's, then the conventional places under the configuration
// and home folders. Pure but for `isUsableSocket`, which looks at the file.
namespace HerdrSocketDiscovery {

using Environment = std::map<std::string, std::string>;

inline constexpr std::string_view environmentKey = "HERDR_SOCKET_PATH";
inline constexpr std::string_view configHomeKey = "XDG_CONFIG_HOME";
inline constexpr std::string_view conventionalPathUnderConfigHome = "herdr/herdr.sock";
inline constexpr std::string_view conventionalRelativePath = ".config/herdr/herdr.sock";

// In order of trust, without repeats or empty paths. Only the app's own "XDG_CONFIG_HOME" counts.
std::vector<std::string> candidates(const Environment& sessionEnvironment, const std::vector<Environment>& peerEnvironments,
                                    const Environment& ambient, const std::string& home);

// The first candidate `isUsable` accepts (by default, a socket of this user's); later ones are
// not looked at.
std::optional<std::string> resolve(const Environment& sessionEnvironment,
                                   const std::vector<Environment>& peerEnvironments, const Environment& ambient,
                                   const std::string& home,
                                   const std::function<bool(const std::string&)>& isUsable = nullptr);

// A socket file, not followed through a symbolic link, owned by `ownedBy`, at a path that fits a
// socket address.
bool isUsableSocket(const std::string& path, uid_t ownedBy);

} // namespace HerdrSocketDiscovery

} // namespace torvel
