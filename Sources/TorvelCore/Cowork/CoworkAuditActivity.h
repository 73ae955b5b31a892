#pragma once

#include "TorvelCore/Status/PromptKind.h"

#include <optional>
#include <string>
#include <variant>

namespace torvel {

// What a Cowork session is doing, as its audit log tells it.
struct CoworkAuditActivity {
    struct NeedsYou {
        PromptKind kind = PromptKind::permission;
        std::optional<std::string> toolName;  // the tool of the outstanding permission request
        bool operator==(const NeedsYou&) const = default;
    };
    // The last turn ended; `interrupted` when in an error or cut short.
    struct Idle {
        bool interrupted = false;
        bool operator==(const Idle&) const = default;
    };
    struct Working {
        bool operator==(const Working&) const = default;
    };
    // Never derived from a log: the Cowork cards use it for cloud tasks.
    struct Rest {
        bool operator==(const Rest&) const = default;
    };

    std::variant<NeedsYou, Idle, Working, Rest> value = Working{};

    static CoworkAuditActivity needsYou(PromptKind kind, std::optional<std::string> toolName) {
        return {NeedsYou{kind, std::move(toolName)}};
    }
    static CoworkAuditActivity idle(bool interrupted) { return {Idle{interrupted}}; }
    static CoworkAuditActivity working() { return {Working{}}; }
    static CoworkAuditActivity rest() { return {Rest{}}; }

    bool operator==(const CoworkAuditActivity&) const = default;
};

} // namespace torvel
