#pragma once

#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/RawValue.h"
#include "TorvelCore/Support/Time.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// A session stopped at a usage limit. Only `make` builds one, so the sentence is always
// trimmed and non-empty and a window, when present, is too.
class LimitStall {
public:
    // How the stall was learned; stored as its case name.
    enum class Source { transcript, stopFailure };

    // Nothing unless the error token names a rate limit and a non-blank sentence is given.
    static std::optional<LimitStall> make(std::optional<std::string_view> errorToken,
                                          std::optional<std::string_view> sentence,
                                          std::optional<std::string_view> window, TimePoint occurredAt,
                                          Source source);

    const std::string& sentence() const { return sentence_; }
    const std::optional<std::string>& window() const { return window_; }
    TimePoint occurredAt() const { return occurredAt_; }
    Source source() const { return source_; }

    bool operator==(const LimitStall&) const = default;

    // Keys "sentence", "occurredAt" and "source", required; "window" only when present.
    // Reading keeps the record's promises: a blank sentence is unreadable, a blank window none.
    JSON toJSON() const;
    static std::optional<LimitStall> fromJSON(const JSON& json);

private:
    LimitStall(std::string sentence, std::optional<std::string> window, TimePoint occurredAt, Source source);

    std::string sentence_;
    std::optional<std::string> window_;
    TimePoint occurredAt_{};
    Source source_ = Source::transcript;
};

inline constexpr std::array<LimitStall::Source, 2> allLimitStallSources{LimitStall::Source::transcript,
                                                                        LimitStall::Source::stopFailure};

constexpr std::string_view rawValue(LimitStall::Source source) {
    switch (source) {
    case LimitStall::Source::transcript: return "transcript";
    case LimitStall::Source::stopFailure: return "stopFailure";
    }
    return "transcript";
}

template <>
inline std::optional<LimitStall::Source> fromRaw<LimitStall::Source>(std::string_view raw) {
    for (LimitStall::Source source : allLimitStallSources) {
        if (rawValue(source) == raw) return source;
    }
    return std::nullopt;
}

} // namespace torvel
