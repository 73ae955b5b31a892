#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

// Where the app's hook socket lives.
namespace torvel::SocketPath {

using Environment = std::map<std::string, std::string>;

// The longest path, in UTF-8 bytes, that fits a Unix-domain socket address on every
// platform the bridge and the app agree on (104 bytes with the terminating zero).
inline constexpr std::size_t maximumPathBytes = 103;

bool fitsSunPath(std::string_view path);

// TORVEL_SOCKET_PATH when set (unchanged, even empty or too long), else
// "/tmp/torvel-<real user id>.sock". No length limit: `fitsSunPath` is the separate test.
std::string resolve(const Environment& environment);

// `resolve` over the process's own environment.
std::string path();

} // namespace torvel::SocketPath
