/*
 * Describes the running system from two sources: the os-release file, parsed into key and value
 * fields, and the kernel names from `uname`. `read` combines a given kernel with the first file it
 * can read, and the text methods then build their lines from the stored fields, with fixed words
 * where a field is missing.
 */
#include "TorvelCore/Support/OSRelease.h"

#include "TorvelCore/Support/FileContents.h"

#include <sys/utsname.h>

#include <array>

namespace torvel {

namespace {

constexpr std::array<std::string_view, 2> fileNames = {"/etc/os-release", "/usr/lib/os-release"};
constexpr std::size_t maximumFileSize = 64 * 1024;

bool isKeyCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

// The carriage return is cut at the back only, where a line with a Windows ending carries it.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// The value after "=", unquoted; none for a quote that never closes.
std::optional<std::string> unquoted(std::string_view raw) {
    if (raw.empty() || (raw.front() != '"' && raw.front() != '\'')) return std::string(raw);
    const char quote = raw.front();
    std::string value;
    for (std::size_t i = 1; i < raw.size(); ++i) {
        const char c = raw[i];
        // The closing quote must be the last character, so "a"b gives nothing rather than a part.
        if (c == quote) return i + 1 == raw.size() ? std::optional<std::string>(value) : std::nullopt;
        // Only double quotes know escapes, and only for these four characters: \$ becomes $, while
        // \n stays a backslash and an n. Single-quoted text is taken as it stands.
        if (quote == '"' && c == '\\' && i + 1 < raw.size()) {
            const char next = raw[i + 1];
            if (next == '"' || next == '\\' || next == '$' || next == '`') {
                value += next;
                ++i;
                continue;
            }
        }
        value += c;
    }
    return std::nullopt;
}

} // namespace

std::string OSRelease::Kernel::line() const {
    std::string text;
    for (const std::string* part : {&name, &release, &version, &machine}) {
        // Skipping empty parts avoids doubled spaces.
        if (part->empty()) continue;
        if (!text.empty()) text += ' ';
        text += *part;
    }
    return text;
}

OSRelease::Kernel OSRelease::Kernel::current() {
    utsname names{};
    if (::uname(&names) != 0) return {};
    return {names.sysname, names.release, names.version, names.machine};
}

std::optional<std::string> OSRelease::value(std::string_view key) const {
    const auto found = fields.find(std::string(key));
    // An empty field counts as missing, so the callers' fallbacks apply to it too.
    if (found == fields.end() || found->second.empty()) return std::nullopt;
    return found->second;
}

std::string OSRelease::description() const {
    // Falls back from PRETTY_NAME to NAME to "Linux". With "Example 1" and kernel release 6.1 the
    // result is "Example 1, Linux 6.1".
    std::string name = value("PRETTY_NAME").value_or(value("NAME").value_or("Linux"));
    if (!kernel.release.empty()) name += ", " + (kernel.name.empty() ? std::string("Linux") : kernel.name) + " " + kernel.release;
    return name;
}

std::string OSRelease::identifier() const {
    std::string id = value("ID").value_or("linux");
    if (const std::optional<std::string> version = value("VERSION_ID")) id += " " + *version;
    return id;
}

std::map<std::string, std::string> OSRelease::parseFields(std::string_view text) {
    std::map<std::string, std::string> fields;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        // The last line may lack a newline; emptying the text then ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t equals = line.find('=');
        // Passes over blank lines, comments, lines without "=" and lines with nothing before it.
        if (line.empty() || line.front() == '#' || equals == std::string_view::npos || equals == 0) continue;
        const std::string_view key = line.substr(0, equals);
        bool validKey = true;
        for (const char c : key) validKey = validKey && isKeyCharacter(c);
        if (!validKey) continue;
        // For a repeated key the later value wins, but a later one with a broken quote leaves the
        // earlier in place.
        if (std::optional<std::string> value = unquoted(line.substr(equals + 1))) fields[std::string(key)] = std::move(*value);
    }
    return fields;
}

OSRelease OSRelease::read(const Kernel& kernel, const std::string& root) {
    OSRelease release;
    release.kernel = kernel;
    for (const std::string_view name : fileNames) {
        if (const std::optional<Bytes> bytes = FileContents::read(root + std::string(name), maximumFileSize)) {
            release.text = std::string(asStringView(*bytes));
            release.fields = parseFields(release.text);
            // The first file read is used alone, even if it yields no fields; the two are not
            // merged.
            break;
        }
    }
    return release;
}

} // namespace torvel
