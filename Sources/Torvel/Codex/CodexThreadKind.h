#pragma once

#include "Torvel/Codex/CodexSubagentMetadata.h"

#include <string>
#include <variant>

namespace torvel {

// Where a Codex thread came from: started by the user, spawned as a helper of another thread,
// internal or hidden, or from a source that is not recognised.
struct CodexThreadKind {
    struct User {
        bool operator==(const User&) const = default;
    };
    struct Helper {
        CodexSubagentMetadata metadata;
        bool operator==(const Helper&) const = default;
    };
    struct Internal {
        std::string label;  // why the thread counts as internal
        bool operator==(const Internal&) const = default;
    };
    struct Unrecognised {
        std::string label;  // what was found
        bool operator==(const Unrecognised&) const = default;
    };

    std::variant<User, Helper, Internal, Unrecognised> value = User{};

    static CodexThreadKind user() { return {User{}}; }
    static CodexThreadKind helper(CodexSubagentMetadata metadata) { return {Helper{std::move(metadata)}}; }
    static CodexThreadKind internal(std::string label) { return {Internal{std::move(label)}}; }
    static CodexThreadKind unrecognised(std::string label) { return {Unrecognised{std::move(label)}}; }

    const CodexSubagentMetadata* helperMetadata() const {
        auto helper = std::get_if<Helper>(&value);
        return helper ? &helper->metadata : nullptr;
    }

    bool operator==(const CodexThreadKind&) const = default;
};

} // namespace torvel
