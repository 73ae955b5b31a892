#pragma once

#include "TorvelCore/Support/TorvelClock.h"

#include <concepts>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace torvel {

// The bridge's private step log, `~/.torvel/torvel-bridge.log`, switched on by TORVEL_DEBUG.
// Lines describe events by their shape, never their content. Nothing here can fail the
// bridge: every error ends the attempt silently.
struct BridgeDebugLog {
    using Environment = std::map<std::string, std::string>;

    static constexpr std::string_view environmentVariable = "TORVEL_DEBUG";
    static constexpr std::size_t identifierLimit = 64;

    bool isEnabled = false;
    std::string path;
    TorvelClock clock = TorvelClock::system();

    // The log at the default path under `TorvelHome::current()`.
    explicit BridgeDebugLog(bool isEnabled);
    BridgeDebugLog(bool isEnabled, std::string path, TorvelClock clock = TorvelClock::system());

    // The switch: absent, blank, "0", "false", "no", "off", "n" and "f" (any case, trimmed)
    // mean off; anything else means on.
    static bool isEnabledForRawValue(std::optional<std::string_view> rawValue);
    static bool isEnabledInEnvironment(const Environment& environment);
    static bool isEnabledInProcessEnvironment();

    static std::string defaultPath(std::string_view home);

    // The value itself when it is a plain identifier within `limit` scalars, else a
    // placeholder that gives only its size.
    static std::string identifier(std::string_view value, std::size_t limit);

    static std::string stdinShapeLine(std::size_t byteCount);
    static std::string eventShapeLine(std::string_view event, std::string_view normalizedEvent,
                                      std::string_view sessionId, std::size_t byteCount, bool isPermission,
                                      bool isQuestion);

    // Writes one line; `message` is called only when the log is on and its file passed the checks.
    template <typename MakeMessage>
        requires std::convertible_to<std::invoke_result_t<MakeMessage&>, std::string>
    void append(MakeMessage&& message) const {
        if (!isEnabled) return;
        appendLine([&message]() -> std::string { return message(); });
    }

private:
    void appendLine(const std::function<std::string()>& message) const;
};

} // namespace torvel
