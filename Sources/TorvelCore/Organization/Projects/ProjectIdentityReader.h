#pragma once

#include "TorvelCore/Organization/Projects/ProjectIdentityRead.h"

#include <functional>
#include <optional>
#include <string>
#include <variant>

// Reads which git working tree and repository a folder belongs to, from the files alone. Every
// read is bounded, and every doubt ends in `unknown`.
namespace torvel::ProjectIdentityReader {

// What the metadata operation reports of an existing path.
struct Metadata {
    std::string canonicalPath;  // absolute, every link resolved
    std::string volume;         // never empty
    bool isDirectory = false;

    bool operator==(const Metadata&) const = default;
};

// A failed file operation; the read turns it into `unknown`.
struct ReadFailure {
    int error = 0;  // the system's error number, 0 when the data itself was refused
    bool operator==(const ReadFailure&) const = default;
};

// The two file operations a read uses; both must be callable from any thread.
struct Files {
    // Nothing when the path does not exist.
    std::function<std::variant<std::optional<Metadata>, ReadFailure>(const std::string& path)> metadata;
    // The whole content of a small regular text file.
    std::function<std::variant<std::string, ReadFailure>(const std::string& path)> smallFile;

    // The local file system. The folder comes from hook payloads, so a FIFO or a device named
    // ".git" or "commondir" must not block the read: files open non-blocking, only regular files
    // are read, and never more than 8,193 bytes.
    static const Files& local();
};

// The largest file the local operations accept.
inline constexpr std::size_t largestSmallFile = 8192;

// The identity of `path` on `host`; any host but "local" gives `unknown` without touching a file.
ProjectIdentityRead read(const std::string& path, const std::string& host, const Files& files);

} // namespace torvel::ProjectIdentityReader
