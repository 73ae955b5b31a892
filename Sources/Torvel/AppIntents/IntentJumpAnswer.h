#pragma once

#include <string>

namespace torvel {

// How a jump made for an intent ended.
struct IntentJumpAnswer {
    enum class Kind {
        opened,      // it went through (or its settle wait was cut short)
        ended,       // no such session, or it has ended
        cannotOpen,  // the card cannot be jumped to from here
        failed,      // at once or late; `sentence` says why, in the intents' language
    };
    Kind kind = Kind::opened;
    std::string sentence;

    static IntentJumpAnswer opened() { return {Kind::opened, {}}; }
    static IntentJumpAnswer ended() { return {Kind::ended, {}}; }
    static IntentJumpAnswer cannotOpen() { return {Kind::cannotOpen, {}}; }
    static IntentJumpAnswer failed(std::string sentence) { return {Kind::failed, std::move(sentence)}; }

    bool operator==(const IntentJumpAnswer&) const = default;
};

// Which session "go to the next session that needs me" goes to.
struct NextNeedsYouTarget {
    enum class Kind {
        session,
        allEnded,         // the needs-you zone's candidates have all ended
        nothingNeedsYou,
    };
    Kind kind = Kind::nothingNeedsYou;
    std::string sessionId;

    bool operator==(const NextNeedsYouTarget&) const = default;
};

} // namespace torvel
