#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

// Whole-file replacement that readers never see half done: the bytes go to a temporary file
// in the same folder, are synced, and the temporary file is renamed over the target.
namespace torvel::AtomicFile {

// Empty on success; otherwise the sentence saying what failed.
struct WriteResult {
    std::optional<std::string> failure;

    bool succeeded() const { return !failure; }
    bool operator==(const WriteResult&) const = default;
};

// Missing folders of `path` are created owner-only (0700; existing ones are left as they are),
// and the file gets `mode`. The temporary file has a unique name and never outlives the call.
WriteResult write(const std::string& path, std::string_view bytes, mode_t mode = 0600);

// The same through a temporary file of the caller's naming, for writers that keep one name per
// process; a leftover file of that name is replaced.
WriteResult write(const std::string& path, std::string_view bytes, mode_t mode, const std::string& temporaryPath);

} // namespace torvel::AtomicFile
