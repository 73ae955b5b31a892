#include "TorvelCore/Installer/ConfigInstaller+CommandLine.h"

#include "TorvelCore/Text/Text.h"

#include <cctype>

namespace torvel::ConfigInstaller {

namespace {

std::string collapsedWhiteSpace(std::string_view text) {
    std::string out;
    bool inRun = false;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            inRun = true;
            continue;
        }
        if (inRun && !out.empty()) out += ' ';
        inRun = false;
        out += c;
    }
    return out;
}

} // namespace

std::string bridgeHookCommand(std::string_view source, std::string_view bridge) {
    const std::string path = Text::contains(bridge, " ") ? "\"" + std::string(bridge) + "\"" : std::string(bridge);
    return path + " --source " + std::string(source);
}

std::string normalizeTraecliCommandForCompare(std::string_view command, std::string_view homeDir) {
    const std::string text = collapsedWhiteSpace(command);
    if (text.empty()) return text;
    std::string executable;
    std::string rest;
    if (text.front() == '"') {
        const std::size_t close = text.find('"', 1);
        if (close == std::string::npos) {
            executable = text;
        } else {
            executable = text.substr(1, close - 1);
            rest = text.substr(close + 1);
        }
    } else {
        const std::size_t space = text.find(' ');
        executable = space == std::string::npos ? text : text.substr(0, space);
        rest = space == std::string::npos ? std::string() : text.substr(space);
    }
    executable = Text::trimmedSpacesAndTabs(executable);
    rest = Text::trimmedSpacesAndTabs(rest);
    if (executable.starts_with("~/")) executable = std::string(homeDir) + "/" + executable.substr(2);
    if (executable.starts_with(std::string(homeDir) + "/")) {
        while (Text::contains(executable, "//")) executable = Text::replacingAll(executable, "//", "/");
    }
    if (rest.empty()) return executable;
    return executable + " " + collapsedWhiteSpace(rest);
}

std::vector<std::string> expectedTraecliCommandCandidates(std::string_view source, std::string_view bridge) {
    const std::string word(source);
    return {
        bridgeHookCommand(source, bridge),
        std::string(bridge) + " --source " + word,
        "\"" + std::string(bridge) + "\" --source " + word,
        "~/.torvel/torvel-bridge --source " + word,
        "\"~/.torvel/torvel-bridge\" --source " + word,
    };
}

bool isOurTraecliInjectedCommand(std::string_view command, std::string_view source, std::string_view bridge,
                                 std::string_view homeDir) {
    const std::string normalized = normalizeTraecliCommandForCompare(command, homeDir);
    if (normalized.empty()) return false;
    for (const std::string& candidate : expectedTraecliCommandCandidates(source, bridge)) {
        if (normalizeTraecliCommandForCompare(candidate, homeDir) == normalized) return true;
    }
    return false;
}

} // namespace torvel::ConfigInstaller
