/*
 * Picks what the approval card shows from a request's tool input and a few flags. The subject and
 * the server name are read through stringEntry, so missing input, input that is not an object and
 * a value that is not text all count as no text. The key row is built from a fixed list with one
 * optional key at its end.
 */
#include "TorvelCore/Approvals/ApprovalCardRules.h"

#include "TorvelCore/Theme/TorvelTheme.h"

namespace torvel::ApprovalCardRules {

namespace {

std::optional<std::string> stringEntry(const std::optional<JSON>& input, const char* key) {
    if (!input || !input->is_object()) return std::nullopt;
    const auto found = input->find(key);
    if (found == input->end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

} // namespace

std::string lastPathComponent(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    const std::size_t slash = trimmed.rfind('/');
    // After trimming, "a/b/" is "a/b" and gives "b". The root is returned whole, because cutting
    // after its slash would leave nothing.
    if (slash == std::string::npos || trimmed == "/") return trimmed;
    return trimmed.substr(slash + 1);
}

std::optional<std::string> serverName(const std::optional<JSON>& toolInput) {
    return stringEntry(toolInput, "server_name");
}

std::optional<std::string> askHeadline(std::string_view tool, const std::optional<JSON>& toolInput) {
    // Looked up before the tool name, so a file path wins over a Bash description or a Grep
    // pattern in the same input.
    if (const std::optional<std::string> path = stringEntry(toolInput, "file_path")) return lastPathComponent(*path);
    if (tool == "Bash") {
        std::optional<std::string> description = stringEntry(toolInput, "description");
        // An empty description becomes none, so the card doesn't treat a blank headline as one
        // that shows the description.
        if (description && !description->empty()) return description;
        return std::nullopt;
    }
    if (tool == "Grep" || tool == "Glob") return stringEntry(toolInput, "pattern");
    return std::nullopt;
}

bool wellShowsDescription(std::string_view tool, const std::optional<std::string>& askHeadline) {
    return !(askHeadline && tool == "Bash");
}

std::optional<std::string> queueTag(int queuePosition, int queueTotal) {
    // The position is printed as given, so the caller must count from 1: position 1 of 3 gives
    // "1/3".
    if (queueTotal < 2) return std::nullopt;
    return std::to_string(queuePosition) + "/" + std::to_string(queueTotal);
}

std::vector<ApprovalKey> keyRow(bool allowsPersistentApproval, const KeyHints& hints) {
    std::vector<ApprovalKey> keys{
        {ApprovalKey::Role::deny, "deny", hints.deny, ApprovalKey::Lamp::ring, TorvelTheme::alert, false},
        {ApprovalKey::Role::dismiss, "dismiss", std::nullopt, ApprovalKey::Lamp::none, ThemeColor(), false},
        {ApprovalKey::Role::allowOnce, "allow_once", hints.allowOnce, ApprovalKey::Lamp::lit, TorvelTheme::needsYou,
         true},
    };
    // Always goes last, so the other three keys keep their places whether or not it is offered.
    if (allowsPersistentApproval) {
        keys.push_back(
            {ApprovalKey::Role::always, "always", hints.always, ApprovalKey::Lamp::ring, TorvelTheme::affirm, false});
    }
    return keys;
}

} // namespace torvel::ApprovalCardRules
