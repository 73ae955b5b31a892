#pragma once

#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/RawValue.h"
#include "TorvelCore/Support/Time.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// A session waiting after a server error. Only `make` builds one, so a sentence, when present,
// is trimmed and non-empty.
class ServerWait {
public:
    // How the wait was learned; stored as its case name.
    enum class Source { transcript, stopFailure };

    // Nothing unless the error token names a server error; a missing sentence does not matter.
    static std::optional<ServerWait> make(std::optional<std::string_view> errorToken,
                                          std::optional<std::string_view> sentence, TimePoint occurredAt,
                                          Source source);

    const std::optional<std::string>& sentence() const { return sentence_; }
    TimePoint occurredAt() const { return occurredAt_; }
    Source source() const { return source_; }

    bool operator==(const ServerWait&) const = default;

    // Keys "occurredAt" and "source", required; "sentence" only when present. Reading keeps the
    // record's promise: a blank sentence reads as none.
    JSON toJSON() const;
    static std::optional<ServerWait> fromJSON(const JSON& json);

private:
    ServerWait(std::optional<std::string> sentence, TimePoint occurredAt, Source source);

    std::optional<std::string> sentence_;
    TimePoint occurredAt_{};
    Source source_ = Source::transcript;
};

inline constexpr std::array<ServerWait::Source, 2> allServerWaitSources{ServerWait::Source::transcript,
                                                                        ServerWait::Source::stopFailure};

constexpr std::string_view rawValue(ServerWait::Source source) {
    switch (source) {
    case ServerWait::Source::transcript: return "transcript";
    case ServerWait::Source::stopFailure: return "stopFailure";
    }
    return "transcript";
}

template <>
inline std::optional<ServerWait::Source> fromRaw<ServerWait::Source>(std::string_view raw) {
    for (ServerWait::Source source : allServerWaitSources) {
        if (rawValue(source) == raw) return source;
    }
    return std::nullopt;
}

} // namespace torvel
