#pragma once

namespace torvel {

// What happened to a watched file since its handler last ran; several events merge into one set.
struct FileWatchEvents {
    bool write = false;    // the file's contents changed (appended, written or truncated)
    bool deleted = false;  // its last link is gone
    bool renamed = false;  // it was moved away from its path
    bool revoked = false;  // the watch ended under it (its file system went away)

    bool operator==(const FileWatchEvents&) const = default;

    bool any() const { return write || deleted || renamed || revoked; }
    void merge(const FileWatchEvents& other) {
        write = write || other.write;
        deleted = deleted || other.deleted;
        renamed = renamed || other.renamed;
        revoked = revoked || other.revoked;
    }
};

} // namespace torvel
