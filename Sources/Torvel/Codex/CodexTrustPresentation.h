#pragma once

namespace torvel {

// What the Codex hook-trust prompt shows: the prompt (after a failed grant, with its note and the
// steps by hand), the line that Codex is being asked, the granted line, or the declined note.
struct CodexTrustPresentation {
    enum class Kind { prompt, asking, declined, granted };

    Kind kind = Kind::prompt;
    // Only for the prompt: the last grant failed.
    bool failed = false;

    bool operator==(const CodexTrustPresentation&) const = default;
};

} // namespace torvel
