/*
 * Builds the text names under which drafts are filed. They are saved and matched again later, so a
 * change to any prefix, separator or hash step orphans the drafts already stored.
 */
#include "Torvel/Persistence/PromptDraftKey.h"

#include <cstdint>
#include <cstdio>

namespace torvel {

namespace {

std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char byte : bytes) {
        // The cast stops a byte above 0x7F from sign-extending and flipping the upper bits of the
        // hash.
        hash ^= static_cast<unsigned char>(byte);
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::string lowercaseHex(std::uint64_t value) {
    // Sixteen hex digits at most, plus the terminator; leading zeros are not padded.
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%llx", static_cast<unsigned long long>(value));
    return buffer;
}

// The length marks where an id ends: "ab", "c" gives "2:ab1:c", while "a", "bc" gives "1:a2:bc".
void appendLengthPrefixed(std::string& into, std::string_view id) {
    into += std::to_string(id.size());
    into += ':';
    into += id;
}

} // namespace

std::string PromptDraftKey::compositeName() const { return kind + ":" + discriminator; }

std::string PromptDraftKey::discriminatorFor(const std::optional<std::string>& toolUseId,
                                             const std::vector<std::string>& questionTexts) {
    if (toolUseId && !toolUseId->empty()) return "tool:" + *toolUseId;
    std::string joined;
    for (std::size_t index = 0; index < questionTexts.size(); ++index) {
        // The separator keeps {"ab", "c"} and {"a", "bc"} from hashing alike.
        if (index > 0) joined += '\x01';
        joined += questionTexts[index];
    }
    if (joined.empty()) return "legacy";
    return "q:" + lowercaseHex(fnv1a(joined));
}

std::string PromptDraftKey::nativeCodexDiscriminator(std::string_view threadID, std::string_view turnID,
                                                     std::string_view itemID) {
    std::string result = "codex-cli:";
    appendLengthPrefixed(result, threadID);
    appendLengthPrefixed(result, turnID);
    appendLengthPrefixed(result, itemID);
    return result;
}

} // namespace torvel
