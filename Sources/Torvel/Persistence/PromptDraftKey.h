#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// Where an unsent answer is filed: the card, the kind of ask and what identifies the ask itself.
// A prompt id dies with its ask; the same ask asked again (re-sent, or after a restart) finds its
// draft through the same key.
struct PromptDraftKey {
    std::string sessionId;
    std::string kind;  // "question" or "permission"
    std::string discriminator;  // identifies the ask within the card

    auto operator<=>(const PromptDraftKey&) const = default;
    bool operator==(const PromptDraftKey&) const = default;

    // "<kind>:<discriminator>", the name a session's draft is saved under.
    std::string compositeName() const;

    // "tool:<id>" for a non-empty tool-use id; else "q:" and the FNV-1a hash of the question texts
    // joined by U+0001, or "legacy" when that join is empty.
    static std::string discriminatorFor(const std::optional<std::string>& toolUseId,
                                        const std::vector<std::string>& questionTexts);
    // Each id length-prefixed, so no two id triples share a discriminator.
    static std::string nativeCodexDiscriminator(std::string_view threadID, std::string_view turnID,
                                                std::string_view itemID);
};

} // namespace torvel
