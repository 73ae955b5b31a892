#pragma once

#include <cstdint>

namespace torvel {

// How far Codex trusts the app's hook handlers.
struct CodexHookTrustState {
    enum class Kind {
        needsTrust,        // `count` handlers lack trust
        changed,           // `count` handlers were trusted once and changed since (Codex's own listing)
        unknown,           // hooks.json exists but cannot be read
        notInstalled,      // no hooks.json, or none of the app's handlers in it
        featureOff,        // Codex's hooks are switched off as a whole
        turnedOffInCodex,  // a handler of the app is switched off in Codex
        trusted,
    };

    Kind kind = Kind::unknown;
    std::int64_t count = 0;  // `needsTrust` and `changed` only

    static CodexHookTrustState needsTrust(std::int64_t count) { return {Kind::needsTrust, count}; }
    static CodexHookTrustState changed(std::int64_t count) { return {Kind::changed, count}; }
    static CodexHookTrustState unknown() { return {Kind::unknown, 0}; }
    static CodexHookTrustState notInstalled() { return {Kind::notInstalled, 0}; }
    static CodexHookTrustState featureOff() { return {Kind::featureOff, 0}; }
    static CodexHookTrustState turnedOffInCodex() { return {Kind::turnedOffInCodex, 0}; }
    static CodexHookTrustState trusted() { return {Kind::trusted, 0}; }

    bool waitsForTrust() const { return kind == Kind::needsTrust || kind == Kind::changed; }

    bool operator==(const CodexHookTrustState&) const = default;
};

} // namespace torvel
