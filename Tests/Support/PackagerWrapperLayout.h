#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

// A program laid out as a packager's makeWrapper lays it out (Nix does it for every program it
// wraps): "<package>/bin/NAME" is a script that execs "<package>/bin/.NAME-wrapped" under the name
// it was started by, so the running process, or the script node runs, bears the hidden name.
namespace torvel::testing::PackagerWrapperLayout {

enum class Wrapped {
    program,  // a program of its own, moved aside: here a hard link to it, or a copy
    script,   // a link to a package's entry script, which its interpreter then runs
};

// The wrapper script "<package>/bin/NAME" around `target`; none when the layout cannot be made.
inline std::optional<std::string> wrap(const std::string& package, const std::string& name, const std::string& target,
                                       Wrapped wrapped) {
    std::error_code failed;
    const std::filesystem::path bin = std::filesystem::path(package) / "bin";
    std::filesystem::create_directories(bin, failed);
    const std::filesystem::path entry = std::filesystem::canonical(target, failed);
    if (failed) return std::nullopt;
    const std::filesystem::path hidden = bin / ("." + name + "-wrapped");
    if (wrapped == Wrapped::script) {
        std::filesystem::create_symlink(entry, hidden, failed);
    } else {
        std::filesystem::create_hard_link(entry, hidden, failed);
        if (failed) std::filesystem::copy_file(entry, hidden, failed);
    }
    if (failed) return std::nullopt;
    const std::filesystem::path script = bin / name;
    std::ofstream(script) << "#!/bin/bash -e\nexec -a \"$0\" \"" << hidden.string() << "\"  \"$@\"\n";
    if (::chmod(script.c_str(), 0755) != 0) return std::nullopt;
    return script.string();
}

} // namespace torvel::testing::PackagerWrapperLayout
