/*
 * Runs a script through osascript and turns its error output into a JumpFailure, or none when it
 * ran clean. runOsaScriptSync first passes the script through preservingPermissionErrors, so that
 * a refusal inside a bare "try" still reaches standard error, then reads the error number there
 * and gives it to failureFor. failureFor chooses between a denied permission and a plain scripting
 * error, and takes the marker in the message as the sign that System Events refused. Nothing is
 * kept between calls.
 */
#include "Torvel/Jump/Scripting/TerminalAutomation.h"

#include "TorvelCore/Jump/AppleScriptError.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <vector>

namespace torvel::TerminalAutomation {
namespace {

// A script that hangs must not hold its pool thread for ever.
constexpr double kScriptLimit = 30;

std::string leadingBlanks(const std::string& line) {
    // A line of blanks only gives npos, which min cuts to the line's length, so the whole line
    // counts as indent.
    return line.substr(0, std::min(line.find_first_not_of(" \t"), line.size()));
}

std::string trimmedBlanks(const std::string& line) {
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

// Whether the scan is inside a string literal after the line.
bool insideStringAfter(const std::string& line, bool inside) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inside) {
            // Skips the escaped character, so that \" does not close the string.
            if (c == '\\') ++i;
            else if (c == '"') inside = false;
        } else if (c == '-' && i + 1 < line.size() && line[i + 1] == '-') {
            // A comment runs to the end of the line, so a lone quote in it must not open a string
            // for the next one.
            return false;
        } else if (c == '"') {
            inside = true;
        }
    }
    return inside;
}

JumpFailure judged(std::int64_t number, std::string recipient) {
    if (number == automationRefused) return JumpFailure::automationDenied(std::move(recipient));
    return JumpFailure::terminalScriptingError(number);
}

} // namespace

std::string_view displayName(Target target) {
    switch (target) {
    case Target::terminal: return "Terminal";
    case Target::iterm2: return "iTerm2";
    case Target::ghostty: return "Ghostty";
    case Target::systemEvents: return "System Events";
    }
    return "System Events";
}

std::string_view bundleIdentifier(Target target) {
    switch (target) {
    case Target::terminal: return "com.apple.Terminal";
    case Target::iterm2: return "com.googlecode.iterm2";
    case Target::ghostty: return "com.mitchellh.ghostty";
    case Target::systemEvents: return "com.apple.systemevents";
    }
    return "com.apple.systemevents";
}

std::string preservingPermissionErrors(const std::string& script) {
    const std::vector<std::string> lines = Text::split(script, '\n', false);
    std::vector<bool> handled;   // the open "try" blocks, innermost last
    std::string out;
    bool inString = false;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::string& line = lines[index];
        // A line that begins inside a string literal is text, so a "try" there must not open a
        // block.
        if (!inString) {
            const std::string bare = trimmedBlanks(line);
            if (bare == "try") {
                handled.push_back(false);
            } else if (bare.starts_with("on error")) {
                if (!handled.empty()) handled.back() = true;
            } else if (bare == "end try" && !handled.empty()) {
                const bool hadHandler = handled.back();
                handled.pop_back();
                // The handler goes in just before "end try", at the same indent. Errors other than
                // the two permission ones end in it, so the block still skips what it skipped
                // before.
                if (!hadHandler) {
                    const std::string indent = leadingBlanks(line);
                    out += indent + "on error errMessage number errNumber\n";
                    out += indent + "    if errNumber is -1743 or errNumber is -25211 then error errMessage number errNumber\n";
                }
            }
        }
        out += line;
        if (index + 1 < lines.size()) out += '\n';
        // Comes after the line was judged, because `inString` tells the state at a line's start.
        inString = insideStringAfter(line, inString);
    }
    return out;
}

JumpFailure failureFor(std::int64_t number, Target target, std::string_view message, bool accessibilityTrusted) {
    const std::string name(displayName(target));
    const auto accessibilityRule = [&] {
        if (accessibilityTrusted) return JumpFailure::terminalScriptingError(uiElementsUnreachable);
        return JumpFailure::accessibilityDenied(name);
    };
    // Tested first for all targets, and names the program the script was addressed to even when
    // the message is marked.
    if (number == accessibilityRefused) return JumpFailure::accessibilityDenied(name);
    if (target == Target::systemEvents) {
        if (number == uiElementsUnreachable) return accessibilityRule();
        return judged(number, std::string(displayName(Target::systemEvents)));
    }
    const bool marked = message.find(systemEventsMarker) != std::string_view::npos;
    if (number == uiElementsUnreachable) return marked ? accessibilityRule() : judged(number, name);
    // A -1743 from a script for Terminal names Terminal, but names System Events when the message
    // holds the marker.
    return judged(number, marked ? std::string(displayName(Target::systemEvents)) : name);
}

std::optional<JumpFailure> runOsaScriptSync(const CommandRunner& runner, const std::string& script, Target target,
                                            bool accessibilityTrusted) {
    const std::string name(displayName(target));
    CommandRequest request;
    request.executable = osascriptPath;
    request.arguments = {"-e", preservingPermissionErrors(script)};
    request.timeLimit = kScriptLimit;
    request.terminationGrace = 1;
    request.outputLimit = 64 * 1024;
    const CommandResult result = runner.run(request);
    if (result.failure) {
        Log("Jump").error("osascript for " + name + " failed to launch: " + result.failureSentence().value_or(""));
        return JumpFailure::helperNotFound("osascript");
    }
    // Error output that is not valid UTF-8 is read as empty, so no number is found and the exit
    // status alone decides.
    const std::string errors = Text::isValidUTF8(result.standardError) ? result.standardError : std::string();
    const std::optional<std::int64_t> number = AppleScriptError::errorNumber(errors);
    if (!number && result.succeeded()) return std::nullopt;
    Log("Jump").error("osascript for " + name + " failed: " + Text::trimmed(errors));
    // A failed run without a number leaves failureFor nothing to judge, so it is reported with 0.
    if (!number) return JumpFailure::terminalScriptingError(0);
    return failureFor(*number, target, errors, accessibilityTrusted);
}

} // namespace torvel::TerminalAutomation
