/*
 * Turns folder paths into display names, a listing order and a session's environment. Both name
 * and ordered cut a folder to its last component and hand that to parse, so the number a folder
 * shows is also the number it sorts by. sessionEnvironment first settles on a folder, through
 * claudeFolder or codexHome, and then names it the same way. Nothing is kept between calls.
 */
#include "TorvelCore/AccountUsage/Readers/EnvironmentName.h"

#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <tuple>
#include <utility>

namespace torvel::EnvironmentName {

namespace {

struct Stem {
    std::string_view prefix;
    std::string_view product;
};

// ".claude" before ".codex": the first prefix that begins a component decides.
constexpr std::array<Stem, 2> stems{{{".claude", "Claude"}, {".codex", "Codex"}}};

// The product view points into the literals of stems, so a Parsed stays valid after the component
// it came from is gone.
struct Parsed {
    std::string_view product;
    std::int64_t number = 0;
};

// Stops at one character, so "/" stays "/" instead of becoming empty.
std::string trimmedSlash(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return std::string(path);
}

std::string component(std::string_view folder) { return PathString::lastPathComponent(trimmedSlash(folder)); }

// Accepts one spelling per number: ".claude" is 1 and ".claude2" is 2, while ".claude1",
// ".claude02" and ".claude-2" give none. Two different components therefore can't end up with the
// same product and number.
std::optional<Parsed> parse(std::string_view component) {
    const auto stem = std::find_if(stems.begin(), stems.end(),
                                   [&](const Stem& candidate) { return component.starts_with(candidate.prefix); });
    if (stem == stems.end()) return std::nullopt;
    const std::string_view rest = component.substr(stem->prefix.size());
    if (rest.empty()) return Parsed{stem->product, 1};
    if (rest.front() == '0') return std::nullopt;
    std::int64_t number = 0;
    for (const char digit : rest) {
        if (digit < '0' || digit > '9') return std::nullopt;
        // The builtins report overflow instead of wrapping, so a digit run too long for 64 bits
        // gives none and the folder keeps its plain component as its name.
        if (__builtin_mul_overflow(number, 10, &number) || __builtin_add_overflow(number, digit - '0', &number)) {
            return std::nullopt;
        }
    }
    // The bare prefix already stands for 1, so a written "1" is refused here.
    if (number < 2) return std::nullopt;
    return Parsed{stem->product, number};
}

} // namespace

std::string name(std::string_view ofFolder) {
    const std::string last = component(ofFolder);
    if (const std::optional<Parsed> parsed = parse(last)) {
        return std::string(parsed->product) + " " + std::to_string(parsed->number);
    }
    return last;
}

std::vector<std::string> ordered(const std::vector<std::string>& folders) {
    // The default group 4 holds folders with neither prefix. Where parse finds nothing the number
    // stays 0, so those folders fall through to the component. The original pointer refers to the
    // caller's vector, which must stay unchanged until the result is built.
    struct Ranked {
        int group = 4;
        std::int64_t number = 0;
        std::string component;   // NFC, so byte order is code-point order of the composition
        std::string folder;      // NFC
        const std::string* original = nullptr;
    };
    std::vector<Ranked> ranked;
    ranked.reserve(folders.size());
    for (const std::string& folder : folders) {
        // Compares the paths exactly as given, so the first of two equal strings stands, but
        // "/a/.codex" and "/a/.codex/" count as two folders.
        const bool repeated = std::any_of(ranked.begin(), ranked.end(),
                                          [&](const Ranked& seen) { return *seen.original == folder; });
        if (repeated) continue;
        Ranked entry;
        const std::string last = component(folder);
        if (const std::optional<Parsed> parsed = parse(last)) {
            // The even groups take the parsed names and leave 1 and 3 for the unparsed ones. With
            // the number compared ahead of the text, ".claude2" comes before ".claude10", which
            // byte order would reverse.
            entry.group = parsed->product == "Claude" ? 0 : 2;
            entry.number = parsed->number;
        } else if (last.starts_with(".claude")) {
            entry.group = 1;
        } else if (last.starts_with(".codex")) {
            entry.group = 3;
        }
        entry.component = Text::nfc(last);
        entry.folder = Text::nfc(folder);
        entry.original = &folder;
        ranked.push_back(std::move(entry));
    }
    // Stable, so paths that differ in bytes but agree in NFC keep the order they came in.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return std::tie(a.group, a.number, a.component, a.folder) < std::tie(b.group, b.number, b.component, b.folder);
    });
    std::vector<std::string> result;
    result.reserve(ranked.size());
    // Hands back the caller's own spelling; the NFC forms serve the comparison only.
    for (const Ranked& entry : ranked) result.push_back(*entry.original);
    return result;
}

std::optional<std::string> claudeFolder(const std::optional<std::string>& store, std::string_view homeDir) {
    // An absent store gives none, which differs from a blank one: sessionEnvironment relies on
    // this to know when to fall back.
    if (!store) return std::nullopt;
    const std::string trimmed = Text::trimmed(*store);
    if (trimmed.empty()) return std::string(homeDir) + "/.claude";
    if (trimmed == "~") return std::string(homeDir);
    // Dropping only the "~" keeps the slash: "~/work" with the home "/home/u" gives
    // "/home/u/work". A form such as "~other/x" is not expanded.
    if (trimmed.starts_with("~/")) return std::string(homeDir) + trimmed.substr(1);
    return trimmed;
}

std::optional<std::string> codexHome(std::string_view ofRollout, const std::vector<std::string>& knownHomes) {
    std::optional<std::string> best;
    for (const std::string& home : knownHomes) {
        std::string trimmed = trimmedSlash(home);
        // The added "/" makes the match end at a component, so "/home/u/.codex" doesn't claim a
        // rollout under "/home/u/.codex2".
        if (!ofRollout.starts_with(trimmed + "/")) continue;
        // Strictly longer wins, so with nested homes the inner one is chosen and an equal length
        // leaves the earlier one in place.
        if (!best || trimmed.size() > best->size()) best = std::move(trimmed);
    }
    return best;
}

std::optional<std::string> sessionEnvironment(std::string_view source, const std::optional<std::string>& claudeStore,
                                              const std::optional<std::string>& censusProfile,
                                              const std::optional<std::string>& transcriptPath,
                                              const std::vector<std::string>& knownCodexHomes, std::string_view homeDir) {
    if (source == "claude") {
        std::optional<std::string> folder = claudeFolder(claudeStore, homeDir);
        // Reached only when the store is absent, since a blank store has already become the
        // default folder.
        if (!folder) folder = censusProfile;
        if (!folder) return std::nullopt;
        return name(*folder);
    }
    if (source == "codex" && transcriptPath) {
        const std::optional<std::string> home = codexHome(*transcriptPath, knownCodexHomes);
        // A rollout outside every known home gets no name, rather than one guessed from its path.
        if (!home) return std::nullopt;
        return name(*home);
    }
    return std::nullopt;
}

} // namespace torvel::EnvironmentName
