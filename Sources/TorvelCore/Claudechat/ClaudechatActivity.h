#pragma once

#include "TorvelCore/Status/PromptKind.h"

#include <variant>

namespace torvel {

// What a desktop chat is doing.
struct ClaudechatActivity {
    // The assistant finished its reply; the conversation waits for the user.
    struct YourTurn {
        bool endsWithQuestion = false;
        bool operator==(const YourTurn&) const = default;
    };
    // The desktop app reports that the conversation waits for the user's input of this kind.
    struct NeedsYou {
        PromptKind kind = PromptKind::question;
        bool operator==(const NeedsYou&) const = default;
    };
    struct Working {
        bool operator==(const Working&) const = default;
    };
    struct Idle {
        bool operator==(const Idle&) const = default;
    };

    std::variant<YourTurn, NeedsYou, Working, Idle> value = Idle{};

    static ClaudechatActivity yourTurn(bool endsWithQuestion) { return {YourTurn{endsWithQuestion}}; }
    static ClaudechatActivity needsYou(PromptKind kind) { return {NeedsYou{kind}}; }
    static ClaudechatActivity working() { return {Working{}}; }
    static ClaudechatActivity idle() { return {Idle{}}; }

    bool operator==(const ClaudechatActivity&) const = default;
};

} // namespace torvel
