#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// Which operating system this is: the distribution's os-release file and the kernel's own
// names. What the diagnostics archive and the usage ping say of the system comes from here.
struct OSRelease {
    // The kernel as uname(2) names it; the host name is left out, it says who, not what.
    struct Kernel {
        std::string name;      // "Linux"
        std::string release;   // "6.1.0-18-amd64"
        std::string version;   // "#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 (2024-02-01)"
        std::string machine;   // "x86_64"

        // "Linux 6.1.0-18-amd64 #1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 (2024-02-01) x86_64"
        std::string line() const;

        static Kernel current();

        bool operator==(const Kernel&) const = default;
    };

    // The file as read; empty when neither file could be read.
    std::string text;
    // Its assignments with the quoting taken off, later ones winning.
    std::map<std::string, std::string> fields;
    Kernel kernel;

    std::optional<std::string> value(std::string_view key) const;

    // PRETTY_NAME, else NAME, else "Linux", with the kernel release:
    // "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64".
    std::string description() const;
    // ID (os-release's default "linux" when it has none) and VERSION_ID when there is one: "debian 12".
    std::string identifier() const;

    // KEY=value lines; values in double quotes take backslash escapes, in single quotes none;
    // comments, blank lines and anything else are skipped.
    static std::map<std::string, std::string> parseFields(std::string_view text);

    // "/etc/os-release", else "/usr/lib/os-release", under `root` (empty for the real system).
    static OSRelease read(const Kernel& kernel, const std::string& root = "");
    static OSRelease current() { return read(Kernel::current()); }

    bool operator==(const OSRelease&) const = default;
};

} // namespace torvel
