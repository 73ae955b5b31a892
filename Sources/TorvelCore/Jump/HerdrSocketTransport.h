#pragma once

#include "TorvelCore/Jump/HerdrTransport.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace torvel {

// herdr's request socket: one connection per request, the request as one line of JSON, one reply
// line back, and one deadline over connecting, writing and reading. Every fault is
// `multiplexerUnreachable` with a detail that begins "herdr ".
class HerdrSocketTransport final : public HerdrTransport {
public:
    static constexpr std::string_view environmentKey = "HERDR_SOCKET_PATH";
    static constexpr std::size_t readSize = 16384;
    static constexpr std::size_t largestReply = 8388608;

    // `path` when given (even an empty one), else the environment's "HERDR_SOCKET_PATH"; none
    // without a path, or for one empty or too long for a socket address.
    static std::optional<HerdrSocketTransport> make(const std::optional<std::string>& path,
                                                    const std::map<std::string, std::string>& environment,
                                                    double timeout);

    HerdrResult<JSON> send(const JSON& request) const override;

    const std::string& path() const { return socketPath; }
    double timeout() const { return seconds; }

private:
    HerdrSocketTransport(std::string path, double timeout) : socketPath(std::move(path)), seconds(timeout) {}

    std::string socketPath;
    double seconds;
};

} // namespace torvel
