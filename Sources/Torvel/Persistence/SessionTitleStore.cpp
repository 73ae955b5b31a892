/*
 * Pulls session titles out of line-based JSON that other programs write. For Claude, candidate
 * paths are worked out first, then a transcript is read at its two ends, each window is made valid
 * UTF-8, split into lines and scanned for title records. For Codex, the caller passes in the index
 * text and gets a map of names. Lines that do not parse or have the wrong shape are skipped, so
 * one bad line does not cost the others.
 */
#include "Torvel/Persistence/SessionTitleStore.h"

#include "TorvelCore/Claude/ClaudeProjectFolder.h"
#include "TorvelCore/Support/InternetDateTime.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Text/TextDecoding.h"
#include "TorvelCore/Transcripts/RegularFileReader.h"

namespace torvel::SessionTitleStore {

namespace {

// A window starts or ends at a byte offset and can cut a multibyte character in half, so even a
// valid file may give invalid bytes here. The decoder moves `at` forward itself, which is why the
// loop has no increment.
std::string validUTF8(const Bytes& bytes) {
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (Text::isValidUTF8(view)) return std::string(view);
    std::string decoded;
    decoded.reserve(view.size());
    for (std::size_t at = 0; at < view.size();) TextDecoding::append(decoded, TextDecoding::decodeMaximalSubpartAt(view, at));
    return decoded;
}

// A missing key, a value that is not a string and a blank title all give none, so such a line
// cannot displace a title found earlier.
std::optional<std::string> trimmedTitle(const JSON& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    std::string title = Text::trimmed(found->get<std::string>());
    if (title.empty()) return std::nullopt;
    return title;
}

// The length of the line break at `at`, 0 when there is none: LF, VT, FF, CR (CR LF as one),
// NEL, LS and PS.
std::size_t lineBreakAt(std::string_view text, std::size_t at) {
    // The caller guarantees `at` is inside the text. Without the unsigned cast, bytes such as 0xC2
    // could be negative where char is signed and would match none of the multibyte breaks.
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte == '\r') return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
    if (byte >= 0x0A && byte <= 0x0C) return 1;
    if (byte == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0x85) return 2;
    if (byte == 0xE2 && at + 2 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0x80) {
        const auto last = static_cast<unsigned char>(text[at + 2]);
        if (last == 0xA8 || last == 0xA9) return 3;
    }
    return 0;
}

} // namespace

// The views point into `text`, which must outlive them. For "a", CR LF, LF, "b", the first break
// spans 2 bytes and yields "a", the second finds at equal to start and yields nothing, and the
// rest after the loop yields "b".
std::vector<std::string_view> nonEmptyLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t breakLength = lineBreakAt(text, at);
        if (breakLength == 0) {
            ++at;
            continue;
        }
        if (at > start) lines.push_back(text.substr(start, at - start));
        at += breakLength;
        start = at;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string> claudeTitlePaths(std::string_view configDir, const std::string& sessionId,
                                          const std::optional<std::string>& cwd,
                                          const std::optional<std::string>& transcriptPath) {
    std::vector<std::string> paths;
    // The given path counts only if it belongs to this session; otherwise another session's title
    // could be shown. Duplicates are not removed, so it may appear again among the folder paths.
    if (transcriptPath && ClaudeProjectFolder::isTranscriptOf(*transcriptPath, sessionId)) paths.push_back(*transcriptPath);
    if (cwd) {
        std::vector<std::string> named = ClaudeProjectFolder::transcriptPaths(configDir, sessionId, *cwd);
        paths.insert(paths.end(), std::make_move_iterator(named.begin()), std::make_move_iterator(named.end()));
    }
    return paths;
}

// In a file of 150,000 bytes the head covers bytes 0 to 65,535 and the tail starts at 84,464, so a
// title lying between them is not seen. In one of 100,000 bytes the windows overlap, which does no
// harm because the tail is preferred within each kind.
TitleRead readClaudeTitle(const std::string& path) {
    const RegularFileReader file(path);
    if (!file) return TitleRead::unreadableStore();
    const std::uint64_t length = file.size();
    const std::size_t headLength = static_cast<std::size_t>(std::min<std::uint64_t>(length, claudeWindowBytes));
    const std::optional<Bytes> headBytes = file.read(0, headLength);
    if (!headBytes) return TitleRead::unreadableStore();
    // Up to one window in length, the head already is the whole file, so it serves as the tail too
    // and is scanned once.
    std::optional<Bytes> tailBytes = headBytes;
    if (length > claudeWindowBytes) {
        tailBytes = file.read(length - claudeWindowBytes, claudeWindowBytes);
        if (!tailBytes) return TitleRead::unreadableStore();
    }
    // A line cut by the window's edge is normally no complete JSON object and is passed over.
    const ClaudeTitles tail = latestClaudeTitles(validUTF8(*tailBytes));
    const ClaudeTitles head = length > claudeWindowBytes ? latestClaudeTitles(validUTF8(*headBytes)) : tail;
    // Kind is decided before position: a custom title in the head still beats a generated one in
    // the tail.
    if (tail.custom) return TitleRead::read(ResolvedSessionTitle{*tail.custom, SessionTitleSource::claudeCustomTitle});
    if (head.custom) return TitleRead::read(ResolvedSessionTitle{*head.custom, SessionTitleSource::claudeCustomTitle});
    if (tail.ai) return TitleRead::read(ResolvedSessionTitle{*tail.ai, SessionTitleSource::claudeAiTitle});
    if (head.ai) return TitleRead::read(ResolvedSessionTitle{*head.ai, SessionTitleSource::claudeAiTitle});
    // Reading fine but finding no title is an answer SessionTitleMemo can keep, unlike an
    // unreadable file, which makes it forget the path.
    return TitleRead::read(std::nullopt);
}

// Both record types end in "-title", so this substring test spares parsing the other lines; a
// chance match in ordinary text is sorted out later by the type check.
bool mayCarryATitle(std::string_view line) { return line.find("-title") != std::string_view::npos; }

ClaudeTitles latestClaudeTitles(std::string_view text) {
    ClaudeTitles titles;
    for (const std::string_view line : nonEmptyLines(text)) {
        if (!mayCarryATitle(line)) continue;
        const std::optional<JSON> json = JSONReading::parse(line);
        if (!json || !json->is_object()) continue;
        const auto type = json->find("type");
        if (type == json->end() || !type->is_string()) continue;
        if (type->get<std::string>() == "custom-title") {
            if (std::optional<std::string> title = trimmedTitle(*json, "customTitle")) titles.custom = std::move(title);
        } else if (type->get<std::string>() == "ai-title") {
            if (std::optional<std::string> title = trimmedTitle(*json, "aiTitle")) titles.ai = std::move(title);
        }
    }
    return titles;
}

std::map<std::string, std::string> codexThreadNames(std::string_view indexContents) {
    std::map<std::string, std::pair<TimePoint, std::string>> latest;
    for (const std::string_view line : nonEmptyLines(indexContents)) {
        const std::optional<JSON> json = JSONReading::parse(line);
        if (!json || !json->is_object()) continue;
        const auto id = json->find("id");
        const auto name = json->find("thread_name");
        const auto updated = json->find("updated_at");
        if (id == json->end() || !id->is_string()) continue;
        // Null counts as absent, but any other wrong type in either field drops the line, even
        // when its name would be usable.
        if (name != json->end() && !name->is_null() && !name->is_string()) continue;
        if (updated != json->end() && !updated->is_null() && !updated->is_string()) continue;
        if (name == json->end() || name->is_null()) continue;
        std::string trimmed = Text::trimmed(name->get<std::string>());
        if (trimmed.empty()) continue;
        std::optional<TimePoint> date;
        if (updated != json->end() && updated->is_string()) date = InternetDateTime::parse(updated->get<std::string>(), false);
        // A missing or unparseable date ranks as the earliest time, so an undated name loses to a
        // dated one but replaces an earlier undated one.
        const TimePoint at = date.value_or(TimePoint::min());
        const std::string key = id->get<std::string>();
        // Only a strictly later known date keeps the old name. With "A" at 10:00, then "B"
        // undated, then "C" at 10:00, "B" is skipped and "C" wins the tie.
        if (const auto known = latest.find(key); known != latest.end() && known->second.first > at) continue;
        latest.insert_or_assign(key, std::pair(at, std::move(trimmed)));
    }
    std::map<std::string, std::string> names;
    for (auto& [id, entry] : latest) names.emplace(id, std::move(entry.second));
    return names;
}

} // namespace torvel::SessionTitleStore
