/*
 * Reads a process's argument list to tell whether it runs Codex and in which role. Each question
 * starts by finding the program element, which need not be the first, since an interpreter may
 * precede it. The scan then steps over options and their values to reach the subcommand and what
 * follows it. The public tests build on these two steps, so a change to either shifts all their
 * answers.
 */
#include "TorvelCore/Codex/CodexArgv.h"

#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Support/UUID.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace torvel::CodexArgv {

namespace {

// Options whose next element is their value, never a subcommand.
bool takesValue(std::string_view option) {
    // Matching is case-sensitive, as "-c" and "-C" are separate entries. An option not listed
    // counts as a bare flag, so the element after it is read as a subcommand or operand; a new
    // option that takes a value belongs here, with the array size raised.
    static constexpr std::array<std::string_view, 18> valueOptions = {
        "-c", "--config", "-m", "--model", "-C", "--cd", "-p", "--profile", "-s", "--sandbox",
        "-a", "--ask-for-approval", "-i", "--image", "--enable", "--disable", "--local-provider", "--add-dir"};
    return std::find(valueOptions.begin(), valueOptions.end(), option) != valueOptions.end();
}

bool hasWhitespace(std::string_view element) {
    const std::u32string scalars = Text::scalars(element);
    return std::any_of(scalars.begin(), scalars.end(), [](char32_t c) { return Text::isWhitespaceOrNewline(c); });
}

// A prompt that merely mentions a path to codex holds spaces, so it is never taken for the program.
bool isProgram(const std::string& element) {
    if (element.empty() || hasWhitespace(element)) return false;
    const std::string last = Text::lowercased(PathString::lastPathComponent(element));
    if (last == "codex" || last == "codex.js" || last == "codex.mjs") return true;
    // A package name with a version, such as "@openai/codex@1", ends in "codex@1", which the file
    // names above miss. The last test accepts any file inside the package's folder.
    return element == "@openai/codex" || element.starts_with("@openai/codex@") ||
           Text::contains(element, "/@openai/codex/");
}

// The `skip`-th non-option element after the program (0: the subcommand). "--" ends the scan.
std::optional<std::string> nonOption(const std::vector<std::string>& arguments, std::size_t skip) {
    const std::optional<std::size_t> program = programIndex(arguments);
    if (!program) return std::nullopt;
    // For "codex -m x resume ID" with skip 1, "-m" also passes over "x", "resume" lowers skip to 0
    // and ID is returned.
    for (std::size_t index = *program + 1; index < arguments.size(); ++index) {
        const std::string& element = arguments[index];
        if (element == "--") return std::nullopt;
        if (!element.starts_with("-")) {
            if (skip == 0) return element;
            --skip;
            continue;
        }
        // "--model=x" carries its value; "--model x" takes the next element.
        if (!Text::contains(element, "=") && takesValue(element)) ++index;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::size_t> programIndex(const std::vector<std::string>& arguments) {
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        if (isProgram(arguments[index])) return index;
    }
    return std::nullopt;
}

std::optional<std::string> subcommand(const std::vector<std::string>& arguments) {
    return nonOption(arguments, 0);
}

bool isExec(const std::vector<std::string>& arguments) {
    const std::optional<std::string> command = subcommand(arguments);
    return command == "exec" || command == "e";
}

bool isCodexProcess(const std::vector<std::string>& arguments) { return programIndex(arguments).has_value(); }

// A bare "codex" has no subcommand, so it is not exec and counts as a host; "codex exec" does not.
bool isCodexHost(const std::vector<std::string>& arguments) {
    return isCodexProcess(arguments) && !isExec(arguments);
}

bool isManagedDaemon(const std::vector<std::string>& arguments) {
    if (subcommand(arguments) != "app-server") return false;
    // The index exists here, because a subcommand is found only after a program was.
    const std::size_t program = *programIndex(arguments);
    return std::find(arguments.begin() + static_cast<std::ptrdiff_t>(program) + 1, arguments.end(),
                     "--managed-daemon") != arguments.end();
}

std::optional<std::string> resumedThreadId(const std::vector<std::string>& arguments) {
    if (subcommand(arguments) != "resume") return std::nullopt;
    std::optional<std::string> candidate = nonOption(arguments, 1);
    // Anything after "resume" that is not a UUID gives nothing. A valid id is returned as typed,
    // not in a normalised form.
    if (!candidate || !UUID::fromString(*candidate)) return std::nullopt;
    return candidate;
}

} // namespace torvel::CodexArgv
