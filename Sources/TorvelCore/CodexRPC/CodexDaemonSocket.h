#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Where a Codex home's daemon socket is, and whether it can be trusted. The daemon keeps its real
// socket in a per-user folder under the resolved temporary folder, named after the physical place
// of the home's rendezvous, and the home holds only a symbolic link to it.
namespace torvel::CodexDaemonSocket {

// Under a Codex home: where the link to the daemon's socket is expected.
inline constexpr std::string_view rendezvousRelative = "app-server-control/app-server-control.sock";

std::uint32_t currentEUID();

// The resolved "/tmp", "/codex-daemon-" and the user id; nothing when "/tmp" does not resolve.
std::optional<std::string> sharedDirectory(std::uint32_t euid);

// The socket a rendezvous link must point to: `sharedDirectory`, "/", and the lowercase hex
// SHA-256 of the rendezvous's physical folder, "/" and its file name. Nothing when the
// rendezvous has no folder or name, or its folder does not resolve.
std::optional<std::string> expectedPhysicalPath(std::string_view rendezvous, std::string_view sharedDirectory);

// The daemon socket of `home` when every check holds: the rendezvous is a symbolic link whose
// text is exactly the expected path, that path is shorter than 104 bytes, the shared directory
// (the computed one of `euid` when none is given) is a real folder of `euid` with mode 0700, and
// the socket is a real socket of `euid` with mode 0600. Nothing otherwise, without a reason.
std::optional<std::string> verifiedPath(std::string_view home, const std::optional<std::string>& sharedDirectory,
                                        std::uint32_t euid);

bool peerIsTrusted(std::uint32_t peerUid, std::uint32_t euid);

// Whether `path` fits a Unix socket address: shorter than 104 bytes and without a zero byte.
bool fitsSocketAddress(std::string_view path);

} // namespace torvel::CodexDaemonSocket
