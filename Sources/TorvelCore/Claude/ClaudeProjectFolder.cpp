/*
 * Works out which folder names a working folder may have under "projects", and from them where a
 * session's transcript may lie. Two encodings are tried, the current one first, and the candidates
 * are filtered for safety and duplicates before a caller sees them. The paths are only composed,
 * so whether a file exists is left to the caller.
 */
#include "TorvelCore/Claude/ClaudeProjectFolder.h"

#include "TorvelCore/Support/SafePathComponent.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <cstdint>

namespace torvel::ClaudeProjectFolder {

namespace {

// `h = 31 * h + unit` wrapping as a signed 32-bit integer; its magnitude is taken in 64 bits, so
// the most negative value keeps its size, as Claude Code's JavaScript numbers do.
std::string hashInBase36(const std::u16string& units) {
    // Unsigned, because signed overflow is undefined in C++ while this wraps.
    std::uint32_t hash = 0;
    for (const char16_t unit : units) hash = hash * 31 + unit;
    const std::int64_t value = static_cast<std::int32_t>(hash);
    std::uint64_t magnitude = static_cast<std::uint64_t>(value < 0 ? -value : value);
    std::string digits;
    // Runs at least once, so a hash of 0 gives "0". For "ab" the hash is 97 * 31 + 98 = 3105,
    // which is written "2e9".
    do {
        digits.insert(digits.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[magnitude % 36]);
        magnitude /= 36;
    } while (magnitude != 0);
    return digits;
}

// Keeps the first of equal names in the given order, so the preferred encoding stays in front.
std::vector<std::string> safeAndOnce(std::vector<std::string> candidates) {
    std::vector<std::string> kept;
    for (std::string& name : candidates) {
        if (isSafePathComponent(name) && std::find(kept.begin(), kept.end(), name) == kept.end()) {
            kept.push_back(std::move(name));
        }
    }
    return kept;
}

} // namespace

std::string claudeProjectDirEncoded(std::string_view workingFolder) {
    // The path's UTF-16 code units, as the JavaScript string Claude Code reads the path into.
    const std::u16string units = Text::utf16Units(workingFolder);
    std::string name;
    name.reserve(units.size());
    // One dash for each unit, so a character outside the 16-bit range, which takes two, becomes
    // two dashes.
    for (const char16_t unit : units) name += Text::isASCIIAlphanumeric(unit) ? static_cast<char>(unit) : '-';
    if (name.size() <= longestName) return name;
    name.resize(longestName);
    // The hash covers the whole path, not the part kept, so long paths with the same beginning can
    // still differ.
    return name + "-" + hashInBase36(units);
}

// Replaces less than the current encoding: "/a.b" becomes "-a.b" here and "-a-b" there. Beyond
// ASCII it writes one dash for each scalar, not for each UTF-16 unit.
std::string olderName(std::string_view workingFolder) {
    std::string name;
    if (Text::isASCII(workingFolder)) {
        // Each byte of ASCII text is a scalar of its own: most folders are changed in place.
        name.assign(workingFolder);
        std::replace_if(name.begin(), name.end(), [](char c) { return c == ' ' || c == '/'; }, '-');
    } else {
        name.reserve(workingFolder.size());
        for (const char32_t scalar : Text::scalars(workingFolder)) {
            if (scalar == U' ' || scalar == U'/' || scalar >= 0x80) name += '-';
            else name += static_cast<char>(scalar);
        }
    }
    // A name that is no safe path component becomes dashes of the same length; an empty one stays
    // empty.
    if (!name.empty() && !isSafePathComponent(name)) name.assign(name.size(), '-');
    return name;
}

std::vector<std::string> names(std::string_view workingFolder) {
    return safeAndOnce({claudeProjectDirEncoded(workingFolder), olderName(workingFolder)});
}

std::vector<std::string> namesWithoutLeadingDash(std::string_view workingFolder) {
    std::vector<std::string> both{claudeProjectDirEncoded(workingFolder), olderName(workingFolder)};
    for (std::string& name : both) {
        // Only one dash goes, so "/a/b" gives "a-b". This comes before the filter, which must
        // judge the final name.
        if (name.starts_with('-')) name.erase(0, 1);
    }
    return safeAndOnce(std::move(both));
}

std::vector<std::string> transcriptPaths(std::string_view configDir, std::string_view sessionId,
                                         std::string_view workingFolder) {
    // The id becomes part of a file name, so an unsafe one yields no paths at all.
    if (!isSafePathComponent(sessionId)) return {};
    std::vector<std::string> paths;
    for (const std::string& name : names(workingFolder)) {
        paths.push_back(std::string(configDir) + "/projects/" + name + "/" + std::string(sessionId) + ".jsonl");
    }
    return paths;
}

bool isTranscriptOf(std::string_view path, std::string_view sessionId) {
    const std::size_t slash = path.rfind('/');
    const std::string_view fileName = slash == std::string_view::npos ? path : path.substr(slash + 1);
    constexpr std::string_view extension = ".jsonl";
    // The exact size rules out anything between the two parts: "abc" matches "abc.jsonl" but not
    // "abc-2.jsonl".
    return fileName.size() == sessionId.size() + extension.size() && fileName.starts_with(sessionId) &&
           fileName.ends_with(extension);
}

} // namespace torvel::ClaudeProjectFolder
