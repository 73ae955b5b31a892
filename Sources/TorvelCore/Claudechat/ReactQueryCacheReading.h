#pragma once

#include "TorvelCore/Claudechat/V8Value.h"

#include <variant>

namespace torvel {

// How the desktop app's saved query cache fared in one read.
struct ReactQueryCacheReading {
    struct Decoded {
        V8Value cache;
        bool operator==(const Decoded&) const = default;
    };
    // The store holds the cache record but no copy of it decodes; also every reading made
    // without looking at the store.
    struct Unreadable {
        bool operator==(const Unreadable&) const = default;
    };
    // The store holds no cache record at all.
    struct Absent {
        bool operator==(const Absent&) const = default;
    };
    // The cache of a signed-out session.
    struct SignedOut {
        bool operator==(const SignedOut&) const = default;
    };

    std::variant<Decoded, Unreadable, Absent, SignedOut> value = Unreadable{};

    static ReactQueryCacheReading decoded(V8Value cache) { return {Decoded{std::move(cache)}}; }
    static ReactQueryCacheReading unreadable() { return {Unreadable{}}; }
    static ReactQueryCacheReading absent() { return {Absent{}}; }
    static ReactQueryCacheReading signedOut() { return {SignedOut{}}; }

    const V8Value* decodedCache() const {
        const Decoded* found = std::get_if<Decoded>(&value);
        return found ? &found->cache : nullptr;
    }
    template <typename Case>
    bool is() const {
        return std::holds_alternative<Case>(value);
    }

    bool operator==(const ReactQueryCacheReading&) const = default;
};

} // namespace torvel
