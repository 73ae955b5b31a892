/*
 * Works out the short texts and yes-or-no answers a card shows about its terminal, model and
 * folder. A bundle id is first looked up exactly in `appBundles`, then matched by lowercased
 * words, where the first hit wins. The same table separates an app running its own agent from one
 * merely hosting another, by comparing its `source` with the session's. Apart from the two
 * functions that copy a Codex app bundle between snapshots, the session methods change nothing.
 */
#include "TorvelCore/Session/SessionSnapshot.h"

#include "TorvelCore/Text/Text.h"

#include <array>
#include <utility>

namespace torvel {

namespace {

struct AppBundle {
    std::string_view bundleId;
    std::string_view name;    // what the terminal badge shows
    std::string_view source;  // the agent whose native sessions the app runs
};

// Desktop apps that host agent sessions of their own.
constexpr std::array<AppBundle, 11> appBundles{{
    {"com.todesktop.230313mzl4w4u92", "Cursor", "cursor"},
    {"com.trae.app", "Trae", "trae"},
    {"com.qoder.ide", "Qoder", "qoder"},
    {"com.factory.app", "Factory", "droid"},
    {"com.tencent.codebuddy", "CodeBuddy", "codebuddy"},
    {"com.tencent.codebuddy.cn", "CodyBuddyCN", "codybuddycn"},
    {"com.stepfun.app", "StepFun", "stepfun"},
    {"com.openai.codex", "Codex", "codex"},
    {"ai.opencode.desktop", "OpenCode", "opencode"},
    {"com.google.antigravity", "Antigravity", "google-antigravity"},
    {"com.anthropic.claudefordesktop", "Claude", "claude"},
}};

// The match is exact and case-sensitive. Null means the id is not in the table, which sends
// callers that need a name or an IDE test on to word matching.
const AppBundle* appBundle(std::string_view bundleId) {
    for (const AppBundle& bundle : appBundles) {
        if (bundle.bundleId == bundleId) return &bundle;
    }
    return nullptr;
}

using Text::contains;

// Expects text that is already lowercased, since the words are. "com.jetbrains.pycharm" gives
// "PyCharm", and an id with none of the words gives the family name.
std::string_view jetBrainsName(std::string_view lowered) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> products{{
        {"intellij", "IDEA"},
        {"pycharm", "PyCharm"},
        {"webstorm", "WebStorm"},
        {"goland", "GoLand"},
        {"clion", "CLion"},
        {"rider", "Rider"},
        {"rubymine", "RubyMine"},
        {"phpstorm", "PhpStorm"},
        {"datagrip", "DataGrip"},
    }};
    for (const auto& [word, name] : products) {
        if (contains(lowered, word)) return name;
    }
    return "JetBrains";
}

// The terminal or IDE a bundle identifier names; nothing for one the app does not know.
std::optional<std::string> bundleTerminalName(std::string_view bundleId) {
    // The table goes first, so its spelling of a name wins over the word tests below.
    if (const AppBundle* bundle = appBundle(bundleId)) return std::string(bundle->name);
    const std::string id = Text::lowercased(bundleId);
    if (contains(id, "cmux")) return "cmux";
    if (contains(id, "warp")) return "Warp";
    // Compared as a whole id, not as a word, so a longer id that merely contains "ghostty" does
    // not match.
    if (id == "com.mitchellh.ghostty") return "Ghostty";
    if (contains(id, "iterm2")) return "iTerm2";
    if (contains(id, "kitty")) return "Kitty";
    if (contains(id, "alacritty")) return "Alacritty";
    if (contains(id, "wezterm")) return "WezTerm";
    if (contains(id, "vscode") || contains(id, "vscodium")) return "VS Code";
    if (id == "com.trae.app") return "Trae";
    if (contains(id, "windsurf")) return "Windsurf";
    if (contains(id, "jetbrains")) return std::string(jetBrainsName(id));
    if (contains(id, "zed")) return "Zed";
    if (contains(id, "xcode") || id == "com.apple.dt.xcode") return "Xcode";
    if (contains(id, "panic.nova")) return "Nova";
    if (contains(id, "android.studio")) return "Android Studio";
    if (contains(id, "antigravity")) return "Antigravity";
    return std::nullopt;
}

// The more specific words must come before "terminal": "WarpTerminal" contains both and has to
// give "Warp". A program that matches nothing is returned as it was written, not in lowercase.
std::string programTerminalName(const std::string& termApp) {
    const std::string program = Text::lowercased(termApp);
    if (contains(program, "cmux")) return "cmux";
    if (program == "ghostty") return "Ghostty";
    if (contains(program, "iterm")) return "iTerm2";
    if (contains(program, "warp")) return "Warp";
    if (contains(program, "alacritty")) return "Alacritty";
    if (contains(program, "kitty")) return "Kitty";
    if (contains(program, "terminal")) return "Terminal";
    return termApp;
}

// Lists editors only. An id that `bundleTerminalName` recognises as a plain terminal, such as one
// with "kitty", gives false here.
bool namesIDE(std::string_view bundleId) {
    static constexpr std::array<std::string_view, 10> words{"vscode",     "vscodium", "windsurf",   "codeium",
                                                            "jetbrains",  "zed",      "xcode",      "panic.nova",
                                                            "android.studio", "antigravity"};
    const std::string id = Text::lowercased(bundleId);
    for (std::string_view word : words) {
        if (contains(id, word)) return true;
    }
    return id == "com.trae.app" || id == "com.apple.dt.xcode";
}

} // namespace

std::optional<std::string> SessionSnapshot::terminalName() const {
    // A remote session stops here, so its local terminal fields are not consulted. After that the
    // order is a recognised bundle id, the Superset ids, then the program name. An unrecognised
    // bundle id does not end the search but falls through to the later steps.
    if (isRemote()) return remoteDisplayName().value_or("Remote");
    if (termBundleId) {
        if (auto name = bundleTerminalName(*termBundleId)) return name;
    }
    if (supersetWorkspaceId || supersetPaneId) return "Superset";
    if (!termApp) return std::nullopt;
    return programTerminalName(*termApp);
}

bool SessionSnapshot::isIDETerminal() const {
    if (!termBundleId) return false;
    // For an app in the table this is the opposite of `isNativeAppMode`. In Cursor's bundle a
    // "claude" session counts as running in an IDE terminal, while a "cursor" session is the app's
    // own.
    if (const AppBundle* bundle = appBundle(*termBundleId)) return bundle->source != source;
    return namesIDE(*termBundleId);
}

bool SessionSnapshot::isNativeAppMode() const {
    if (!termBundleId) return false;
    const AppBundle* bundle = appBundle(*termBundleId);
    return bundle && bundle->source == source;
}

bool SessionSnapshot::isPlaceholderModel(std::string_view model) {
    const std::string trimmed = Text::trimmedWhitespace(model);
    return trimmed.starts_with("<") && trimmed.ends_with(">");
}

std::optional<std::string> SessionSnapshot::shortModelName() const {
    if (!model) return std::nullopt;
    const std::string lowered = Text::lowercased(*model);
    // A family word anywhere in the name wins over the pieces below, so "claude-opus-4" gives
    // "opus" and not "4".
    for (std::string_view family : {"opus", "sonnet", "haiku", "fable", "gemini"}) {
        if (contains(lowered, family)) return std::string(family);
    }
    const auto pieces = Text::split(*model, '-', true);
    // The last piece is used when it has at most 8 graphemes: "gpt-5-codex" gives "codex". In
    // "gpt-preview12" the last piece has 9, so the whole name is cut to "gpt-prev".
    if (!pieces.empty() && Text::graphemeCount(pieces.back()) <= 8) return pieces.back();
    return Text::graphemePrefix(*model, 8);
}

std::optional<std::string> SessionSnapshot::modelChipText() const {
    // Cowork sessions are left to `coworkModelChipText`, so they do not get a second model chip
    // from here.
    if (source == "cowork" || !model) return std::nullopt;
    return shortModelName().value_or(*model);
}

std::optional<std::string> SessionSnapshot::coworkModelChipText() const {
    // Requires the flag that `showsCoworkPresenceChip` requires to be unset, so a card never has
    // both chips.
    if (!coworkAuditDriven) return std::nullopt;
    return shortModelName();
}

bool SessionSnapshot::showsCoworkPresenceChip() const { return source == "cowork" && !coworkAuditDriven; }

TimePoint SessionSnapshot::cardClockReference(TimePoint defaultReference) const {
    // A presence-only Cowork card has no turns, so its clock runs from the start.
    return showsCoworkPresenceChip() ? startTime : defaultReference;
}

void SessionSnapshot::adoptCodexAppBundle(const SessionSnapshot& from) {
    termBundleId = from.termBundleId;
    // The flag describes how this bundle id was found, so the two must be copied together.
    codexAppBundleIsProcessGuess = from.codexAppBundleIsProcessGuess;
}

void SessionSnapshot::inheritCodexAppBundleIfUnset(const SessionSnapshot& from) {
    // A card with a bundle id of its own keeps its guess flag too; neither field is touched.
    if (termBundleId) return;
    adoptCodexAppBundle(from);
}

bool SessionSnapshot::isCodex() const { return source == "codex"; }

bool SessionSnapshot::isClaude() const { return source == "claude"; }

std::optional<std::string> SessionSnapshot::subtitle() const {
    // Without a folder the remote host stands in, then the model, which may itself be absent.
    if (!cwd) {
        if (auto host = remoteDisplayName()) return host;
        return model;
    }
    const auto pieces = Text::split(*cwd, '/', true);
    // Keeps the last two folders: "/Users/me/app" gives "me/app", while "/app" stays whole. A
    // remote host is appended after a middle dot.
    std::string path = pieces.size() >= 2 ? pieces[pieces.size() - 2] + "/" + pieces.back() : *cwd;
    if (auto host = remoteDisplayName()) path += " \u00B7 " + *host;
    return path;
}

} // namespace torvel
