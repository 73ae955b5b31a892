#pragma once

#include <functional>
#include <optional>
#include <string>

namespace torvel {

// The two file questions the desktop app's executable search asks; tests count or answer them.
struct CodexAppFileManager {
    // The file's bytes, none when it cannot be read.
    std::function<std::optional<std::string>(const std::string& path)> contents;
    // A regular file (links followed) that this user may execute.
    std::function<bool(const std::string& path)> isExecutableFile;

    static CodexAppFileManager standard();
};

} // namespace torvel
