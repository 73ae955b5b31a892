#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// Writes a zip archive that every unzip tool reads: deflated files with their CRC-32, UTF-8 names,
// owner-only permissions, and no Zip64 (so at most 65,535 entries and 4 GiB). Failures are the
// user's sentence; after one the archive is not usable and the caller removes it.
class ZipArchiveWriter {
public:
    // Creates or truncates the file at `path` (mode 0600).
    explicit ZipArchiveWriter(std::string path);
    ~ZipArchiveWriter();
    ZipArchiveWriter(const ZipArchiveWriter&) = delete;
    ZipArchiveWriter& operator=(const ZipArchiveWriter&) = delete;

    // `name` ends with "/" for a folder.
    std::optional<std::string> addFolder(const std::string& name, std::time_t modified);
    std::optional<std::string> addFile(const std::string& name, std::string_view bytes, std::time_t modified);
    // Writes the central directory, syncs and closes the file.
    std::optional<std::string> finish();

    // `folder` itself and everything under it, in name order, as entries named from the folder's
    // own name down ("Skerrow-Diagnostics-20250131-090500/logs/unified.log").
    static std::optional<std::string> archiveFolder(const std::string& folder, const std::string& destination);

private:
    struct Entry {
        std::string name;
        std::uint16_t method = 0;
        std::uint32_t crc = 0;
        std::uint32_t compressedSize = 0;
        std::uint32_t size = 0;
        std::uint16_t dosTime = 0;
        std::uint16_t dosDate = 0;
        std::uint32_t externalAttributes = 0;
        std::uint32_t offset = 0;
    };

    std::optional<std::string> add(Entry entry, std::string_view stored);
    std::optional<std::string> writeBytes(std::string_view bytes);
    std::optional<std::string> failed(const std::string& sentence);

    std::string path;
    int descriptor = -1;
    std::uint64_t written = 0;
    std::vector<Entry> entries;
    std::optional<std::string> failure;
};

} // namespace torvel
