/*
 * Turns a Codex permission request into the token pattern of a prefix rule, and writes and reads
 * the rules text that stores it. Going out, prefixPattern takes tokens from the payload's
 * suggestion or the shell command, and ruleBlock writes them escaped. Coming in, prefixRuleBodies
 * cuts out the calls, topLevelRulePieces splits their arguments, and the string readers decode
 * them into ParsedPrefixRule values. The two directions meet in rulesAlreadyAllow, through which
 * prefixPattern reads its own block back, so the writer and the reader must be changed together.
 */
#include "TorvelCore/Codex/CodexPermissionRules.h"

#include "TorvelCore/Codex/CodexConfigFile.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Text/TextDecoding.h"

#include <algorithm>
#include <limits>

namespace torvel {

namespace {

constexpr std::string_view prefixRuleCall = "prefix_rule";

// The emptiness test matters because all_of holds for an empty list, which would otherwise pass as
// a pattern.
bool isStringList(const JSON& value) {
    return value.is_array() && !value.empty() &&
           std::all_of(value.begin(), value.end(), [](const JSON& item) { return item.is_string(); });
}

std::vector<std::string> strings(const JSON& list) {
    std::vector<std::string> result;
    for (const JSON& item : list) result.push_back(item.get<std::string>());
    return result;
}

// Control characters the rules file has no escape for; tab, line feed and carriage return it has.
bool holdsUnwritableControl(std::string_view token) {
    return std::any_of(token.begin(), token.end(), [](char c) {
        // Without the cast, a byte of 0x80 or more could be a negative char and count as below
        // 0x20, so a token with accented letters would be refused.
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7F;
    });
}

// The size test must come first: this form of std::equal reads as many items from `of` as `part`
// holds and would run past a shorter list.
bool isLeadingPart(const std::vector<std::string>& part, const std::vector<std::string>& of) {
    return part.size() <= of.size() && std::equal(part.begin(), part.end(), of.begin());
}

// Backslashes and quotes are escaped so the string does not end early or gain a false escape, and
// line breaks so the pattern stays on one line: a"b becomes a\"b. A tab goes out raw, and
// ruleQuotedString copies it back unchanged.
std::string escapedToken(std::string_view token) {
    std::string out;
    for (char c : token) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

// Walks a rules text with the quoting its strings use: a double or single quote opens a part the
// same quote closes; inside double quotes a backslash takes the next character with it.
class QuoteTracker {
public:
    // True when `c` belongs to a quoted part (its opening and closing quotes included).
    bool step(char c) {
        if (escaped) {
            escaped = false;
            return true;
        }
        if (quote) {
            if (quote == '"' && c == '\\') escaped = true;
            else if (c == quote) quote = 0;
            return true;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            return true;
        }
        return false;
    }

private:
    // Zero means outside quotes. The state carries from one character to the next, so each scan
    // needs its own tracker, fed every character in order.
    char quote = 0;
    bool escaped = false;
};

} // namespace

std::optional<std::vector<std::string>> CodexPermissionRules::prefixPattern(const HookEvent& event) {
    const std::optional<std::vector<std::string>> suggested = findSuggestedPrefixRule(event.rawJSON);
    std::optional<std::vector<std::string>> pattern;
    if (event.toolName == "Bash") {
        const std::optional<std::string> command =
            event.toolInput ? JSONReading::string(*event.toolInput, "command") : std::nullopt;
        if (!command) return std::nullopt;
        // The command's tokens are read without a practical limit so a suggestion longer than
        // three tokens can still match. For npm run build --watch, the suggestion npm run is a
        // leading part and is used; the suggestion rm is not, so the first three tokens, npm run
        // build, are taken instead.
        const std::optional<std::vector<std::string>> own = shellPrefix(*command, std::numeric_limits<std::size_t>::max());
        // A suggestion may come from text the model wrote: it counts only for the command shown.
        pattern = suggested && own && isLeadingPart(*suggested, *own) ? suggested : shellPrefix(*command, shellPrefixTokens);
    } else {
        pattern = suggested;
    }
    if (!pattern || pattern->empty()) return std::nullopt;
    if (std::any_of(pattern->begin(), pattern->end(), holdsUnwritableControl)) return std::nullopt;
    // Only a rule that reads back as itself may be offered.
    if (!rulesAlreadyAllow(*pattern, ruleBlock(*pattern))) return std::nullopt;
    return pattern;
}

// Gives the readable form; the stored text comes from patternLine. The tokens git, commit and a b
// appear as git commit "a b", so the space inside the last one is not taken for a gap between
// tokens.
std::string CodexPermissionRules::shownRule(const std::vector<std::string>& pattern) {
    std::vector<std::string> shown;
    for (const std::string& token : pattern) {
        const std::u32string scalars = Text::scalars(token);
        const bool quoted = std::any_of(scalars.begin(), scalars.end(), [](char32_t c) {
            return Text::isWhitespaceOrNewline(c) || c == U'"' || c == U'\'';
        });
        if (!quoted) {
            shown.push_back(token);
            continue;
        }
        std::string text = "\"";
        for (char c : token) {
            switch (c) {
            case '\\': text += "\\\\"; break;
            case '"': text += "\\\""; break;
            case '\n': text += "\\n"; break;
            case '\r': text += "\\r"; break;
            case '\t': text += "\\t"; break;
            default: text += c;
            }
        }
        shown.push_back(text + "\"");
    }
    return Text::join(shown, " ");
}

std::optional<std::string> CodexPermissionRules::alwaysAllowRule(const HookEvent& event) {
    if (!StatusDriverRouting::isCodexEvent(event) || event.toolName.value_or("").starts_with("mcp__")) return std::nullopt;
    const std::optional<std::vector<std::string>> pattern = prefixPattern(event);
    if (!pattern) return std::nullopt;
    return shownRule(*pattern);
}

// Both keys of an object are tried before its members are entered, so an object's own rule wins
// over one nested inside it. A value of the wrong shape does not end the search: the walk goes on
// to the other key and then the members.
std::optional<std::vector<std::string>> CodexPermissionRules::findSuggestedPrefixRule(const JSON& in) {
    if (in.is_object()) {
        for (std::string_view key : {"prefix_rule", "prefixRule"}) {
            const JSON* value = JSONReading::member(in, key);
            if (!value) continue;
            if (isStringList(*value)) return strings(*value);
            if (const JSON* pattern = value->is_object() ? JSONReading::member(*value, "pattern") : nullptr;
                pattern && isStringList(*pattern)) {
                return strings(*pattern);
            }
        }
        for (const auto& [_, value] : in.items()) {
            if (std::optional<std::vector<std::string>> found = findSuggestedPrefixRule(value)) return found;
        }
        return std::nullopt;
    }
    if (in.is_array()) {
        for (const JSON& element : in) {
            if (std::optional<std::vector<std::string>> found = findSuggestedPrefixRule(element)) return found;
        }
    }
    return std::nullopt;
}

// Builds one word in `current` and moves it to `tokens` at white space or when the scan ends. For
// git commit -m 'a b' && ls, a limit of three gives git, commit and -m; a very large limit adds a
// b and stops at the first &.
std::optional<std::vector<std::string>> CodexPermissionRules::shellPrefix(std::string_view from, std::size_t maxTokens) {
    std::vector<std::string> tokens;
    std::u32string current;
    char32_t quote = 0;
    bool escaped = false;
    const std::u32string text = Text::scalars(from);
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char32_t c = text[index];
        if (escaped) {
            current.push_back(c);
            escaped = false;
            continue;
        }
        if (c == U'\\') {
            escaped = true;
            continue;
        }
        if (quote) {
            if (c == quote) quote = 0;
            else current.push_back(c);
            continue;
        }
        if (c == U'\'' || c == U'"') {
            quote = c;
            continue;
        }
        if (c == U'$' && index + 1 < text.size() && text[index + 1] == U'(') break;
        // This must stand before the white space test, which would treat a line feed as a gap
        // between words and read on into the next command.
        if (c == U'\n' || c == U'|' || c == U';' || c == U'<' || c == U'>' || c == U'&') break;
        if (Text::isWhitespaceOrNewline(c)) {
            if (!current.empty()) tokens.push_back(Text::utf8(current));
            current.clear();
            if (tokens.size() >= maxTokens) break;
            continue;
        }
        current.push_back(c);
    }
    if (!current.empty()) tokens.push_back(Text::utf8(current));
    if (tokens.size() > maxTokens) tokens.resize(maxTokens);
    // In FOO=1 make the first word is not the program, so a prefix starting with it would be tied
    // to the assignment.
    if (tokens.empty() || looksLikeEnvironmentAssignment(tokens.front())) return std::nullopt;
    return tokens;
}

bool CodexPermissionRules::looksLikeEnvironmentAssignment(std::string_view token) {
    const std::size_t equals = token.find('=');
    if (equals == std::string_view::npos || equals == 0) return false;
    const std::u32string name = Text::scalars(token.substr(0, equals));
    return std::all_of(name.begin(), name.end(),
                       [](char32_t c) { return c == U'_' || Text::isLetter(c) || Text::isNumeric(c); });
}

// Comments are stripped line by line before the search, so a commented-out call is not found and a
// parenthesis in a comment cannot upset the depth count. The lines are joined again because a call
// may span several.
std::vector<std::string> CodexPermissionRules::prefixRuleBodies(std::string_view text) {
    std::vector<std::string> lines;
    std::u32string line;
    for (char32_t c : Text::scalars(text)) {
        if (Text::isNewline(c)) {
            lines.push_back(CodexConfigFile::stripTomlComment(Text::utf8(line)));
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    lines.push_back(CodexConfigFile::stripTomlComment(Text::utf8(line)));
    const std::string joined = Text::join(lines, "\n");

    std::vector<std::string> bodies;
    std::size_t index = 0;
    while (index < joined.size()) {
        if (std::string_view(joined).substr(index, prefixRuleCall.size()) != prefixRuleCall) {
            ++index;
            continue;
        }
        std::size_t at = index + prefixRuleCall.size();
        while (at < joined.size()) {
            std::size_t next = at;
            if (!Text::isWhitespaceOrNewline(TextDecoding::decodeAt(joined, next))) break;
            at = next;
        }
        if (at >= joined.size() || joined[at] != '(') {
            index += prefixRuleCall.size();
            continue;
        }
        std::string body;
        QuoteTracker quotes;
        int depth = 1;
        bool closed = false;
        // `depth` starts at one for the parenthesis `at` stands on. In prefix_rule(pattern =
        // ["a)"], x = (1)) the quoted one is skipped, the inner pair takes the depth to two and
        // back to one, and the last brings it to zero and stays out of the body.
        for (++at; at < joined.size(); ++at) {
            const char c = joined[at];
            if (!quotes.step(c)) {
                if (c == '(') ++depth;
                if (c == ')' && --depth == 0) {
                    closed = true;
                    break;
                }
            }
            body += c;
        }
        // A call the text never closes is no rule, and nothing after it can be one.
        if (!closed) break;
        bodies.push_back(std::move(body));
        index = at + 1;
    }
    return bodies;
}

std::vector<std::string> CodexPermissionRules::topLevelRulePieces(std::string_view text) {
    std::vector<std::string> pieces;
    std::string piece;
    QuoteTracker quotes;
    int depth = 0;
    const auto keep = [&pieces](std::string& candidate) {
        if (!Text::isBlank(candidate)) pieces.push_back(candidate);
        candidate.clear();
    };
    // A comma inside brackets or parentheses does not split: pattern = ["a", "b"], decision =
    // "allow", gives two pieces. The blank after the trailing comma is dropped, which ruleBlock's
    // layout relies on. Pieces keep their outer spaces, so callers trim them.
    for (char c : text) {
        if (!quotes.step(c)) {
            if (c == '[' || c == '(') ++depth;
            if (c == ']' || c == ')') --depth;
            if (c == ',' && depth == 0) {
                keep(piece);
                continue;
            }
        }
        piece += c;
    }
    keep(piece);
    return pieces;
}

std::optional<std::string> CodexPermissionRules::ruleQuotedString(std::string_view text) {
    if (text.size() < 2 || (text.front() != '"' && text.front() != '\'') || text.back() != text.front()) {
        return std::nullopt;
    }
    const char quote = text.front();
    const std::string_view inside = text.substr(1, text.size() - 2);
    std::string out;
    for (std::size_t index = 0; index < inside.size(); ++index) {
        const char c = inside[index];
        // An unescaped quote here means more than one string, as in "a" "b", which begins and ends
        // like one.
        if (c == quote) return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash in last place escapes the closing quote, so the string never closed.
        if (++index == inside.size()) return std::nullopt;
        switch (inside[index]) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case '\'': out += '\''; break;
        // An unknown escape is refused rather than copied, so no rule is matched on a guessed
        // token.
        default: return std::nullopt;
        }
    }
    return out;
}

std::optional<std::vector<std::string>> CodexPermissionRules::ruleStringList(std::string_view text) {
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') return std::nullopt;
    std::vector<std::string> items;
    for (const std::string& piece : topLevelRulePieces(text.substr(1, text.size() - 2))) {
        std::optional<std::string> item = ruleQuotedString(Text::trimmed(piece));
        if (!item) return std::nullopt;
        items.push_back(std::move(*item));
    }
    return items;
}

std::optional<CodexPermissionRules::ParsedPrefixRule> CodexPermissionRules::parsedPrefixRule(std::string_view fromBody) {
    std::optional<std::vector<std::string>> pattern;
    std::string decision = "allow";
    for (const std::string& piece : topLevelRulePieces(fromBody)) {
        // The first equals sign ends the key, so one inside a token, as in pattern = ["a=b"],
        // stays in the value.
        const std::size_t equals = piece.find('=');
        // Positional arguments count for nothing.
        if (equals == std::string::npos) continue;
        const std::string key = Text::trimmed(std::string_view(piece).substr(0, equals));
        const std::string value = Text::trimmed(std::string_view(piece).substr(equals + 1));
        if (key == "pattern") {
            pattern = ruleStringList(value);
            if (!pattern) return std::nullopt;
        } else if (key == "decision") {
            std::optional<std::string> named = ruleQuotedString(value);
            // A decision that cannot be read drops the whole rule; keeping the default would turn
            // it into an allow.
            if (!named) return std::nullopt;
            decision = std::move(*named);
        }
    }
    if (!pattern || pattern->empty()) return std::nullopt;
    return ParsedPrefixRule{std::move(*pattern), std::move(decision)};
}

std::vector<CodexPermissionRules::ParsedPrefixRule> CodexPermissionRules::parsedPrefixRules(std::string_view text) {
    std::vector<ParsedPrefixRule> rules;
    for (const std::string& body : prefixRuleBodies(text)) {
        if (std::optional<ParsedPrefixRule> rule = parsedPrefixRule(body)) rules.push_back(std::move(*rule));
    }
    return rules;
}

// The match is exact: a rule for git does not answer for git push. Another rule with the same
// pattern but a different decision does not change the answer.
bool CodexPermissionRules::rulesAlreadyAllow(const std::vector<std::string>& pattern, std::string_view in) {
    const std::vector<ParsedPrefixRule> rules = parsedPrefixRules(in);
    return std::any_of(rules.begin(), rules.end(),
                       [&pattern](const ParsedPrefixRule& rule) { return rule.pattern == pattern && rule.decision == "allow"; });
}

std::string CodexPermissionRules::patternLine(const std::vector<std::string>& pattern) {
    std::vector<std::string> quoted;
    for (const std::string& token : pattern) quoted.push_back("\"" + escapedToken(token) + "\"");
    return "pattern = [" + Text::join(quoted, ", ") + "]";
}

std::string CodexPermissionRules::ruleBlock(const std::vector<std::string>& pattern) {
    std::string block;
    block.append(ruleComment).append("\n");
    block += "prefix_rule(\n";
    block += "    " + patternLine(pattern) + ",\n";
    block += "    decision = \"allow\",\n";
    // The justification goes in unescaped, so its constant must hold no double quote, backslash or
    // line break.
    block.append("    justification = \"").append(ruleJustification).append("\",\n");
    block += ")\n";
    return block;
}

} // namespace torvel
