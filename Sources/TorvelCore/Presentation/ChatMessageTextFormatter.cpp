#include "TorvelCore/Presentation/ChatMessageTextFormatter.h"

#include "TorvelCore/Text/Text.h"

#include <unicode/uchar.h>

#include <array>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace torvel::ChatMessageTextFormatter {

namespace {

// ---- Inline Markdown ------------------------------------------------------------------------
//
// Three passes: the source becomes tokens (code spans first, as they bind tighter than anything
// else), brackets are paired, and the tokens become styled pieces with links resolved; then
// emphasis is matched over the delimiter runs with the usual left/right-flanking rules.

bool isASCIIPunctuation(char c) {
    return (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') || (c >= '{' && c <= '~');
}

bool isPunctuation(char32_t c) {
    if (c < 0x80) return isASCIIPunctuation(static_cast<char>(c));
    return u_ispunct(static_cast<UChar32>(c)) != 0;
}

// The scalar that ends just before `index`; none at the start of the text.
std::optional<char32_t> scalarBefore(std::string_view text, std::size_t index) {
    if (index == 0) return std::nullopt;
    std::size_t start = index - 1;
    while (start > 0 && index - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    const std::u32string scalars = Text::scalars(text.substr(start, index - start));
    if (scalars.empty()) return std::nullopt;
    return scalars.back();
}

std::optional<char32_t> scalarAt(std::string_view text, std::size_t index) {
    if (index >= text.size()) return std::nullopt;
    const std::u32string scalars = Text::scalars(text.substr(index, 4));
    if (scalars.empty()) return std::nullopt;
    return scalars.front();
}

struct Token {
    enum class Kind { plain, escaped, code, openBracket, closeBracket, delimiter };
    Kind kind = Kind::plain;
    std::size_t begin = 0;  // range in the source
    std::size_t end = 0;
    std::string text;  // plain: the source range; escaped: the character; code: the content
    char delimiter = 0;
    int length = 0;
    bool canOpen = false;
    bool canClose = false;
};

bool startsToken(char c) {
    return c == '\\' || c == '`' || c == '*' || c == '_' || c == '[' || c == ']';
}

// Start of the next run of exactly `length` backticks at or after `from`.
std::optional<std::size_t> backtickRun(std::string_view text, std::size_t from, std::size_t length) {
    std::size_t i = from;
    while (i < text.size()) {
        if (text[i] != '`') {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && text[end] == '`') ++end;
        if (end - i == length) return i;
        i = end;
    }
    return std::nullopt;
}

// A single space at both ends is padding (so a code span can start or end with a backtick).
std::string codeContent(std::string_view content) {
    const bool allSpaces = content.find_first_not_of(' ') == std::string_view::npos;
    if (content.size() >= 2 && content.front() == ' ' && content.back() == ' ' && !allSpaces) {
        content = content.substr(1, content.size() - 2);
    }
    return std::string(content);
}

Token delimiterRun(std::string_view text, std::size_t begin) {
    const char c = text[begin];
    std::size_t end = begin;
    while (end < text.size() && text[end] == c) ++end;

    const std::optional<char32_t> before = scalarBefore(text, begin);
    const std::optional<char32_t> after = scalarAt(text, end);
    // The ends of the text count as white space.
    const bool whiteBefore = !before || Text::isWhitespaceOrNewline(*before);
    const bool whiteAfter = !after || Text::isWhitespaceOrNewline(*after);
    const bool punctBefore = before && isPunctuation(*before);
    const bool punctAfter = after && isPunctuation(*after);
    const bool leftFlanking = !whiteAfter && (!punctAfter || whiteBefore || punctBefore);
    const bool rightFlanking = !whiteBefore && (!punctBefore || whiteAfter || punctAfter);

    Token token;
    token.kind = Token::Kind::delimiter;
    token.begin = begin;
    token.end = end;
    token.delimiter = c;
    token.length = static_cast<int>(end - begin);
    if (c == '*') {
        token.canOpen = leftFlanking;
        token.canClose = rightFlanking;
    } else {
        // Underscores inside a word (snake_case) are never emphasis.
        token.canOpen = leftFlanking && (!rightFlanking || punctBefore);
        token.canClose = rightFlanking && (!leftFlanking || punctAfter);
    }
    return token;
}

std::vector<Token> tokenize(std::string_view text) {
    std::vector<Token> tokens;
    // Lengths of backtick runs known to have no closer further on, so a text full of unmatched
    // backticks is not scanned again for each of them.
    std::set<std::size_t> unclosedLengths;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size() && isASCIIPunctuation(text[i + 1])) {
            tokens.push_back({Token::Kind::escaped, i, i + 2, std::string(1, text[i + 1])});
            i += 2;
        } else if (c == '`') {
            std::size_t runEnd = i;
            while (runEnd < text.size() && text[runEnd] == '`') ++runEnd;
            const std::size_t length = runEnd - i;
            std::optional<std::size_t> closer;
            if (!unclosedLengths.contains(length)) closer = backtickRun(text, runEnd, length);
            if (!closer) {
                unclosedLengths.insert(length);
                tokens.push_back({Token::Kind::plain, i, runEnd, std::string(text.substr(i, length))});
                i = runEnd;
            } else {
                tokens.push_back(
                    {Token::Kind::code, i, *closer + length, codeContent(text.substr(runEnd, *closer - runEnd))});
                i = *closer + length;
            }
        } else if (c == '*' || c == '_') {
            tokens.push_back(delimiterRun(text, i));
            i = tokens.back().end;
        } else if (c == '[' || c == ']') {
            tokens.push_back({c == '[' ? Token::Kind::openBracket : Token::Kind::closeBracket, i, i + 1,
                              std::string(1, c)});
            ++i;
        } else {
            std::size_t end = i + 1;
            while (end < text.size() && !startsToken(text[end])) ++end;
            tokens.push_back({Token::Kind::plain, i, end, std::string(text.substr(i, end - i))});
            i = end;
        }
    }
    return tokens;
}

// For each "[" token, the index of the "]" token that closes it.
std::vector<std::optional<std::size_t>> pairBrackets(const std::vector<Token>& tokens) {
    std::vector<std::optional<std::size_t>> partner(tokens.size());
    std::vector<std::size_t> open;
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        if (tokens[t].kind == Token::Kind::openBracket) {
            open.push_back(t);
        } else if (tokens[t].kind == Token::Kind::closeBracket && !open.empty()) {
            partner[open.back()] = t;
            open.pop_back();
        }
    }
    return partner;
}

struct Destination {
    std::string url;
    std::size_t end = 0;  // just past the closing ")"
};

bool isLinkSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Bounds the scan of a target: without it a text of many unfinished "[a](b" would be read to
// its end once for each of them.
constexpr int maximumParenthesisDepth = 32;

// Quote characters of titles known to have no closing quote further on.
struct UnclosedTitles {
    bool doubleQuote = false;
    bool singleQuote = false;
};

// "(url)", "(<url>)" or either with a quoted title; `at` is the position of "(".
std::optional<Destination> linkDestination(std::string_view text, std::size_t at, UnclosedTitles& unclosed) {
    if (at >= text.size() || text[at] != '(') return std::nullopt;
    std::size_t i = at + 1;
    const auto skipSpaces = [&] {
        while (i < text.size() && isLinkSpace(text[i])) ++i;
    };
    skipSpaces();
    std::string url;
    if (i < text.size() && text[i] == '<') {
        ++i;
        while (i < text.size() && text[i] != '>') {
            if (text[i] == '<' || text[i] == '\n' || text[i] == '\r') return std::nullopt;
            if (text[i] == '\\' && i + 1 < text.size() && isASCIIPunctuation(text[i + 1])) ++i;
            url += text[i++];
        }
        if (i >= text.size()) return std::nullopt;
        ++i;
    } else {
        int depth = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (isLinkSpace(c) || static_cast<unsigned char>(c) < 0x20) break;
            if (c == '(' && ++depth > maximumParenthesisDepth) return std::nullopt;
            if (c == ')') {
                if (depth == 0) break;
                --depth;
            }
            if (c == '\\' && i + 1 < text.size() && isASCIIPunctuation(text[i + 1])) ++i;
            url += text[i++];
        }
        if (depth != 0) return std::nullopt;
    }
    skipSpaces();
    if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
        const char quote = text[i++];
        bool& knownUnclosed = quote == '"' ? unclosed.doubleQuote : unclosed.singleQuote;
        if (knownUnclosed) return std::nullopt;
        while (i < text.size() && text[i] != quote) {
            if (text[i] == '\\' && i + 1 < text.size()) ++i;
            ++i;
        }
        if (i >= text.size()) {
            knownUnclosed = true;
            return std::nullopt;
        }
        ++i;
        skipSpaces();
    }
    if (i >= text.size() || text[i] != ')') return std::nullopt;
    // An empty target leads nowhere: the brackets stay as written.
    if (url.empty()) return std::nullopt;
    return Destination{url, i + 1};
}

struct Piece {
    StyledText::Run run;  // the text of any piece but a delimiter run
    char delimiter = 0;   // '*' or '_' for a delimiter run
    int count = 0;        // characters of the run not used as emphasis yet
    int length = 0;       // length of the run as written
    bool canOpen = false;
    bool canClose = false;
};

Piece textPiece(std::string text, bool code = false) {
    Piece piece;
    piece.run.text = std::move(text);
    piece.run.code = code;
    return piece;
}

// Matches emphasis openers and closers and styles what lies between; unmatched delimiter
// characters stay as literal text.
StyledText resolveEmphasis(std::vector<Piece> pieces) {
    std::vector<std::size_t> delimiters;  // piece indices of delimiter runs, in order
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        if (pieces[p].delimiter != 0) delimiters.push_back(p);
    }
    const int n = static_cast<int>(delimiters.size());
    // A doubly linked list over `delimiters`, from which matched and spent runs drop out.
    std::vector<int> previous(n), next(n);
    for (int d = 0; d < n; ++d) {
        previous[d] = d - 1;
        next[d] = d + 1 < n ? d + 1 : -1;
    }
    const auto unlink = [&](int d) {
        if (previous[d] >= 0) next[previous[d]] = next[d];
        if (next[d] >= 0) previous[next[d]] = previous[d];
    };
    // Per closer kind, the list position at and below which no opener can match it any more;
    // keeps the search linear on texts with many unmatched markers.
    std::array<int, 12> openersBottom;
    openersBottom.fill(-1);
    std::vector<int> strongDelta(pieces.size() + 1, 0), emphasisDelta(pieces.size() + 1, 0);

    int closer = n > 0 ? 0 : -1;
    while (closer >= 0) {
        Piece& closing = pieces[delimiters[closer]];
        if (!closing.canClose || closing.count == 0) {
            closer = next[closer];
            continue;
        }
        const int kind = (closing.delimiter == '_' ? 6 : 0) + (closing.canOpen ? 3 : 0) + closing.length % 3;
        int opener = -1;
        for (int d = previous[closer]; d >= 0 && d > openersBottom[kind]; d = previous[d]) {
            const Piece& candidate = pieces[delimiters[d]];
            if (candidate.delimiter != closing.delimiter || !candidate.canOpen || candidate.count == 0) continue;
            // A run that can both open and close pairs only when the lengths do not add up to a
            // multiple of three, unless both are multiples of three.
            const bool eitherBoth = candidate.canClose || closing.canOpen;
            const bool sumOfThree = (candidate.length + closing.length) % 3 == 0;
            const bool bothOfThree = candidate.length % 3 == 0 && closing.length % 3 == 0;
            if (eitherBoth && sumOfThree && !bothOfThree) continue;
            opener = d;
            break;
        }
        if (opener < 0) {
            openersBottom[kind] = previous[closer];
            const int after = next[closer];
            if (!closing.canOpen) unlink(closer);
            closer = after;
            continue;
        }
        Piece& opening = pieces[delimiters[opener]];
        const int used = opening.count >= 2 && closing.count >= 2 ? 2 : 1;
        opening.count -= used;
        closing.count -= used;
        std::vector<int>& delta = used == 2 ? strongDelta : emphasisDelta;
        ++delta[delimiters[opener] + 1];
        --delta[delimiters[closer]];
        // Runs between the pair can no longer pair with anything outside it.
        next[opener] = closer;
        previous[closer] = opener;
        if (opening.count == 0) unlink(opener);
        if (closing.count == 0) {
            const int after = next[closer];
            unlink(closer);
            closer = after;
        }
    }

    StyledText styled;
    int strong = 0, emphasis = 0;
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        strong += strongDelta[p];
        emphasis += emphasisDelta[p];
        StyledText::Run run = pieces[p].run;
        if (pieces[p].delimiter != 0) {
            run.text = std::string(static_cast<std::size_t>(pieces[p].count), pieces[p].delimiter);
        }
        run.bold = run.bold || strong > 0;
        run.italic = run.italic || emphasis > 0;
        styled.append(std::move(run));
    }
    return styled;
}

class InlineMarkdownParser {
public:
    explicit InlineMarkdownParser(std::string_view text)
        : text_(text), tokens_(tokenize(text)), partner_(pairBrackets(tokens_)) {}

    StyledText parse() { return resolveEmphasis(pieces(0, tokens_.size(), true)); }

private:
    std::vector<Piece> pieces(std::size_t from, std::size_t to, bool allowLinks) {
        std::vector<Piece> out;
        std::size_t t = from;
        while (t < to) {
            const Token& token = tokens_[t];
            switch (token.kind) {
            case Token::Kind::plain:
            case Token::Kind::escaped:
            case Token::Kind::closeBracket: out.push_back(textPiece(token.text)); break;
            case Token::Kind::code: out.push_back(textPiece(token.text, true)); break;
            case Token::Kind::delimiter: {
                Piece piece;
                piece.delimiter = token.delimiter;
                piece.count = token.length;
                piece.length = token.length;
                piece.canOpen = token.canOpen;
                piece.canClose = token.canClose;
                out.push_back(std::move(piece));
                break;
            }
            case Token::Kind::openBracket:
                if (allowLinks) {
                    if (const std::optional<std::size_t> resumeAt = link(t, to, out)) {
                        t = *resumeAt;
                        continue;
                    }
                }
                out.push_back(textPiece(token.text));
                break;
            }
            ++t;
        }
        return out;
    }

    // Appends the link that the "[" token at `open` starts, if it is one, and returns the token
    // to carry on from.
    std::optional<std::size_t> link(std::size_t open, std::size_t to, std::vector<Piece>& out) {
        const std::optional<std::size_t> close = partner_[open];
        if (!close || *close >= to) return std::nullopt;
        const std::optional<Destination> destination = linkDestination(text_, tokens_[*close].end, unclosedTitles_);
        if (!destination) return std::nullopt;
        std::size_t resume = *close + 1;
        while (resume < to && tokens_[resume].end <= destination->end) ++resume;
        std::optional<std::string> rest;
        if (resume < to && tokens_[resume].begin < destination->end) {
            // The ")" lies inside a token: only plain text can be split there.
            if (tokens_[resume].kind != Token::Kind::plain) return std::nullopt;
            rest = std::string(text_.substr(destination->end, tokens_[resume].end - destination->end));
        }
        // Links do not nest: brackets inside the link's text are plain characters.
        const StyledText label = resolveEmphasis(pieces(open + 1, *close, false));
        for (StyledText::Run run : label.runs()) {
            run.link = destination->url;
            Piece piece;
            piece.run = std::move(run);
            out.push_back(std::move(piece));
        }
        if (rest) {
            out.push_back(textPiece(*rest));
            ++resume;
        }
        return resume;
    }

    std::string_view text_;
    std::vector<Token> tokens_;
    std::vector<std::optional<std::size_t>> partner_;
    UnclosedTitles unclosedTitles_;
};

StyledText markdown(std::string_view text) {
    return InlineMarkdownParser(text).parse();
}

// ---- Fenced code blocks ---------------------------------------------------------------------

bool isFenceLine(std::string_view line) {
    return Text::trimmedWhitespace(line).starts_with("```");
}

StyledText fencedBlocks(const std::string& text) {
    StyledText result;
    std::string buffer;
    bool insideFence = false;
    bool emitted = false;
    const auto emit = [&] {
        if (emitted) result.append(literalText("\n"));
        result.append(insideFence ? literalText(buffer) : markdown(buffer));
        emitted = true;
    };
    for (const std::string& line : Text::split(text, '\n', false)) {
        if (isFenceLine(line)) {
            if (!buffer.empty()) {
                emit();
                buffer.clear();
            }
            insideFence = !insideFence;
            continue;
        }
        if (!buffer.empty()) buffer += '\n';
        buffer += line;
    }
    if (!buffer.empty()) emit();
    return result;
}

// ---- Cache ----------------------------------------------------------------------------------

struct MarkdownCache {
    std::mutex mutex;
    std::unordered_map<std::string, StyledText> entries;
};

MarkdownCache& markdownCache() {
    static MarkdownCache cache;
    return cache;
}

} // namespace

StyledText displayText(const ChatMessage& message) {
    return message.isUser ? literalText(message.text) : inlineMarkdown(message.text);
}

StyledText literalText(std::string_view text) {
    StyledText::Run run;
    run.text = std::string(text);
    StyledText styled;
    styled.append(std::move(run));
    return styled;
}

StyledText inlineMarkdown(const std::string& text) {
    MarkdownCache& cache = markdownCache();
    {
        const std::lock_guard lock(cache.mutex);
        if (const auto found = cache.entries.find(text); found != cache.entries.end()) return found->second;
    }
    // Rendered outside the lock: a long reply must not hold up other lookups.
    StyledText result = Text::contains(text, "```") ? fencedBlocks(text) : markdown(text);
    const std::lock_guard lock(cache.mutex);
    if (cache.entries.size() > 127) cache.entries.clear();
    cache.entries.insert_or_assign(text, result);
    return result;
}

std::size_t markdownCacheCount() {
    MarkdownCache& cache = markdownCache();
    const std::lock_guard lock(cache.mutex);
    return cache.entries.size();
}

} // namespace torvel::ChatMessageTextFormatter
