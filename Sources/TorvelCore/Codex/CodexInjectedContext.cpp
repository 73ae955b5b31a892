/*
 * Tells texts a person typed from texts put on the user side of a Codex conversation, judging the
 * trimmed text by how it starts and ends. The two ownership checks at the end combine that shape
 * test with an optional kind given for the text, and a separate reader takes the call ids out of a
 * question reply's JSON body. No function keeps state between calls.
 */
#include "TorvelCore/Codex/CodexInjectedContext.h"

#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>

namespace torvel::CodexInjectedContext {

namespace {

// The first scalar of `text` from byte `at`, or nothing at the end.
std::optional<char32_t> scalarAt(std::string_view text, std::size_t at) {
    if (at >= text.size()) return std::nullopt;
    // A UTF-8 scalar takes at most four bytes, so this window holds the first one whole; a later
    // one cut off by the window does not matter.
    const std::size_t take = std::min<std::size_t>(4, text.size() - at);
    const std::u32string decoded = Text::scalars(text.substr(at, take));
    if (decoded.empty()) return std::nullopt;
    return decoded.front();
}

bool isWrappedIn(std::string_view text, std::string_view tag) {
    const std::string open = "<" + std::string(tag);
    const std::string close = "</" + std::string(tag) + ">";
    if (!text.starts_with(open) || !text.ends_with(close)) return false;
    // The tag name must end here: "<skill>" and "<skill name" pass, "<skills>" does not.
    const std::optional<char32_t> next = scalarAt(text, open.size());
    return next && (*next == U'>' || Text::isWhitespaceOrNewline(*next));
}

} // namespace

bool isInjectedWrapper(std::string_view text) {
    const std::string body = Text::trimmed(text);
    if (body.empty()) return false;
    if (body.front() == '#') {
        return body.starts_with("# AGENTS.md instructions") && body.ends_with("</INSTRUCTIONS>");
    }
    if (body.front() != '<') return false;
    return std::any_of(wrapperTags.begin(), wrapperTags.end(),
                       [&body](std::string_view tag) { return isWrappedIn(body, tag); });
}

bool isQuestionReply(std::string_view text) {
    const std::string body = Text::trimmed(text);
    return body.starts_with(questionReplyOpenTag) && body.ends_with(questionReplyCloseTag);
}

std::optional<std::vector<std::string>> questionReplyCallIds(std::string_view text) {
    if (!isQuestionReply(text)) return std::nullopt;
    const std::string body = Text::trimmed(text);
    std::vector<std::string> callIds;
    // The open tag may end where the close tag begins ("<tag></tag>" is shorter than both).
    if (body.size() < questionReplyOpenTag.size() + questionReplyCloseTag.size()) return callIds;
    const std::string inner = Text::trimmed(std::string_view(body).substr(
        questionReplyOpenTag.size(), body.size() - questionReplyOpenTag.size() - questionReplyCloseTag.size()));
    const std::optional<JSON> document = JSONReading::parse(inner);
    if (!document || !document->is_array()) return callIds;
    for (const JSON& element : *document) {
        // Checked for the whole list before an id is collected, so a bad element gives an empty
        // list and not a partial one.
        if (!element.is_object()) return callIds;
    }
    for (const JSON& element : *document) {
        const JSON* itemId = JSONReading::member(element, "questionItemId");
        // The id is an array or a string holding one as JSON; `parsed` must outlive the branch
        // because itemId then points into it.
        std::optional<JSON> parsed;
        if (itemId && itemId->is_string()) {
            parsed = JSONReading::parse(itemId->get_ref<const std::string&>());
            itemId = parsed && parsed->is_array() ? &*parsed : nullptr;
        }
        if (!itemId || !itemId->is_array() || itemId->size() < 2 || !(*itemId)[1].is_string()) continue;
        const std::string& callId = (*itemId)[1].get_ref<const std::string&>();
        if (Text::isBlank(callId)) continue;
        if (std::find(callIds.begin(), callIds.end(), callId) == callIds.end()) callIds.push_back(callId);
    }
    return callIds;
}

bool isUsersOwnItem(std::string_view text, const std::optional<std::string>& kind) {
    // Comes before the kind, so a "user." kind cannot make a reply the user's own.
    if (isQuestionReply(text)) return false;
    if (kind) return kind->starts_with("user.");
    return !isInjectedWrapper(text);
}

bool isUsersOwnEvent(std::string_view text, const std::optional<std::string>& kind) {
    if (kind && *kind != "plain") return false;
    return !isInjectedWrapper(text);
}

} // namespace torvel::CodexInjectedContext
