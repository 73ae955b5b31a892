#include "TorvelCore/Cowork/CoworkAuditState.h"

#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Transcripts/FileWindow.h"

#include <algorithm>
#include <array>
#include <vector>

namespace torvel::CoworkAuditState {

namespace {

constexpr std::string_view typeKeyBytes = "\"type\":";

const std::vector<std::string>& allowedTypeValueBytes() {
    static const std::vector<std::string> values = [] {
        std::vector<std::string> quoted;
        for (const std::string& type : allowedTypes()) quoted.push_back("\"" + type + "\"");
        return quoted;
    }();
    return values;
}

bool isBidirectionalControl(char32_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

enum class Turn { none, idle, working };

struct Fold {
    Turn turn = Turn::none;
    bool interrupted = false;
    std::optional<std::string> model;
    std::int64_t outstanding = 0;
    std::optional<std::string> pendingTool;
    std::optional<std::string> pendingHeader;
    bool progressSeen = false;
    bool responseSeen = false;
    bool rateLimitSeen = false;

    void clearAsk() {
        outstanding = 0;
        pendingTool.reset();
        pendingHeader.reset();
    }
};

std::optional<std::string> firstQuestionHeader(const JSON& record) {
    const JSON* input = JSONReading::member(record, "tool_input");
    if (!input || !input->is_object()) return std::nullopt;
    const JSON* questions = JSONReading::member(*input, "questions");
    if (!questions || !questions->is_array() || questions->empty()) return std::nullopt;
    if (!std::all_of(questions->begin(), questions->end(), [](const JSON& q) { return q.is_object(); })) {
        return std::nullopt;
    }
    const std::optional<std::string> header = JSONReading::string(questions->front(), "header");
    if (!header) return std::nullopt;
    return sanitizedQuestionHeader(*header);
}

void foldSystem(Fold& fold, const JSON& record) {
    const std::optional<std::string> subtype = JSONReading::string(record, "subtype");
    if (!subtype) return;
    if (*subtype == "init") {
        if (std::optional<std::string> model = JSONReading::string(record, "model")) fold.model = std::move(model);
        fold.turn = Turn::working;
        fold.clearAsk();
    } else if (*subtype == "status" || *subtype == "thinking_tokens") {
        fold.progressSeen = true;
    } else if (*subtype == "permission_request") {
        ++fold.outstanding;
        fold.pendingTool = JSONReading::string(record, "tool_name");
        if (!fold.pendingTool) {
            fold.pendingHeader.reset();
            return;
        }
        fold.pendingHeader = *fold.pendingTool == "AskUserQuestion" ? firstQuestionHeader(record) : std::nullopt;
    } else if (*subtype == "permission_response") {
        --fold.outstanding;
        fold.responseSeen = true;
        if (fold.outstanding <= 0) fold.clearAsk();
    }
}

void foldResult(Fold& fold, const JSON& record) {
    fold.clearAsk();
    const std::optional<std::string> stopReason = JSONReading::string(record, "stop_reason");
    const std::optional<std::string> subtype = JSONReading::string(record, "subtype");
    fold.turn = Turn::idle;
    fold.interrupted = JSONReading::boolean(record, "is_error") == true || (stopReason && *stopReason != "end_turn") ||
                       (subtype && *subtype != "success");
}

} // namespace

const std::set<std::string, std::less<>>& allowedTypes() {
    static const std::set<std::string, std::less<>> types{"system", "result", "command_lifecycle", "rate_limit_event"};
    return types;
}

bool carriesAllowedType(std::span<const std::uint8_t> line) {
    const std::string_view text(reinterpret_cast<const char*>(line.data()), line.size());
    if (text.size() <= typeKeyBytes.size()) return false;
    std::size_t from = 0;
    while (true) {
        const std::size_t match = text.find(typeKeyBytes, from);
        if (match == std::string_view::npos) return false;
        std::size_t at = match + typeKeyBytes.size();
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
        for (const std::string& value : allowedTypeValueBytes()) {
            if (text.substr(at).starts_with(value)) return true;
        }
        from = at + 1;
    }
}

std::optional<CoworkAuditDerivedState> deriveFromTail(std::span<const std::uint8_t> tail) {
    Fold fold;
    bool anyLine = false;
    std::size_t start = 0;
    while (start < tail.size()) {
        std::size_t end = start;
        while (end < tail.size() && tail[end] != '\n') ++end;
        const std::span<const std::uint8_t> line = tail.subspan(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        anyLine = true;
        if (!carriesAllowedType(line)) continue;
        const std::optional<JSON> record =
            JSONReading::parse(std::string_view(reinterpret_cast<const char*>(line.data()), line.size()));
        if (!record || !record->is_object()) continue;
        const std::optional<std::string> type = JSONReading::string(*record, "type");
        if (!type || !allowedTypes().contains(*type)) continue;
        if (*type == "result") {
            foldResult(fold, *record);
        } else if (*type == "system") {
            foldSystem(fold, *record);
        } else if (*type == "rate_limit_event") {
            fold.rateLimitSeen = true;
        }
    }
    if (!anyLine) return std::nullopt;
    CoworkAuditDerivedState state;
    state.model = fold.model;
    state.sawRateLimit = fold.rateLimitSeen;
    if (fold.outstanding > 0) {
        const PromptKind kind = fold.pendingTool == "AskUserQuestion" ? PromptKind::question : PromptKind::permission;
        state.activity = CoworkAuditActivity::needsYou(kind, fold.pendingTool);
        if (fold.outstanding == 1) state.pendingQuestionHeader = fold.pendingHeader;
    } else if (fold.turn == Turn::idle) {
        state.activity = CoworkAuditActivity::idle(fold.interrupted);
    } else if (fold.turn == Turn::working || fold.progressSeen || fold.responseSeen) {
        state.activity = CoworkAuditActivity::working();
    } else {
        return std::nullopt;
    }
    return state;
}

std::optional<CoworkAuditDerivedState> deriveFromTailOf(const std::string& path, std::size_t maxBytes) {
    const std::optional<Bytes> tail = FileWindow::tail(path, maxBytes);
    if (!tail) return std::nullopt;
    return deriveFromTail(*tail);
}

std::optional<std::string> sanitizedQuestionHeader(std::string_view text) {
    std::u32string kept;
    for (const char32_t c : Text::scalars(text)) {
        if (!Text::isControl(c) && !isBidirectionalControl(c)) kept.push_back(c);
    }
    std::vector<std::string> pieces;
    std::u32string piece;
    for (const char32_t c : kept) {
        if (Text::isWhitespaceOrNewline(c)) {
            if (!piece.empty()) pieces.push_back(Text::utf8(piece));
            piece.clear();
        } else {
            piece.push_back(c);
        }
    }
    if (!piece.empty()) pieces.push_back(Text::utf8(piece));
    const std::string joined = Text::join(pieces, " ");
    if (joined.empty()) return std::nullopt;
    if (Text::graphemeCount(joined) <= questionHeaderMaxCharacters) return joined;
    return Text::graphemePrefix(joined, questionHeaderMaxCharacters) + "\u2026";
}

} // namespace torvel::CoworkAuditState
