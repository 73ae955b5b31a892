/*
 * Writes a zip in one forward pass: an entry is compressed in memory, its local header and data go
 * out, and its record is kept so that finishing can write the directory from the same values. A
 * running byte count supplies the offsets, so nothing is patched afterwards. The first failure is
 * remembered and returned by later additions and by the finish. The folder helper drives the whole
 * sequence: walk, sort, add, finish; without the finish the file has no directory for unzip tools
 * to read.
 */
#include "Torvel/Diagnostics/ZipArchiveWriter.h"

#include "TorvelCore/Support/FileContents.h"

#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

namespace torvel {

namespace {

constexpr std::uint32_t localHeaderSignature = 0x04034b50;
constexpr std::uint32_t centralHeaderSignature = 0x02014b50;
constexpr std::uint32_t endOfCentralDirectorySignature = 0x06054b50;
constexpr std::uint16_t versionNeeded = 20;                   // deflate and folders
constexpr std::uint16_t versionMadeBy = (3 << 8) | 20;        // by a Unix system, so the modes count
constexpr std::uint16_t utf8NamesFlag = 1 << 11;
constexpr std::uint16_t stored = 0;
constexpr std::uint16_t deflated = 8;
constexpr std::uint32_t fileMode = S_IFREG | 0600;
constexpr std::uint32_t folderMode = S_IFDIR | 0700;
constexpr std::uint32_t msdosFolderAttribute = 0x10;
// Size and offset fields are 32 bits wide and the entry count 16, so these bounds keep the
// narrowing casts from losing bits in whatever is written.
constexpr std::uint64_t zipLimit = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t entryLimit = std::numeric_limits<std::uint16_t>::max();
// Quicker than zlib's default level, so a long journal zips in a fraction of a second, a little larger.
constexpr int compressionLevel = 3;

// Low byte first, as the format requires whatever the host's own byte order: 0x0800 goes out as 00
// 08.
void put16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>(value >> 8);
}

void put32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xff);
}

// The local time as the zip's two 16-bit fields; before 1980 (the format's first year) as 1980-01-01.
std::pair<std::uint16_t, std::uint16_t> dosTimeAndDate(std::time_t modified) {
    std::tm parts{};
    // The fallback date is 33: month 1 shifted by five, plus day 1, with year 0 standing for 1980.
    // A time that cannot be converted gets it too.
    if (!localtime_r(&modified, &parts) || parts.tm_year < 80) return {0, (1 << 5) | 1};
    // Five bits hold only 32 values, so seconds are stored halved: 13:45:31 keeps 15 and reads
    // back as 13:45:30.
    const auto time = static_cast<std::uint16_t>((parts.tm_hour << 11) | (parts.tm_min << 5) | (parts.tm_sec / 2));
    // Seven bits hold the years since 1980, so 2025 (tm_year 125) is stored as 45, and anything
    // after 2107 is capped at 127 instead of spilling out of the field.
    const auto date = static_cast<std::uint16_t>(((std::min(parts.tm_year, 207) - 80) << 9) |
                                                 ((parts.tm_mon + 1) << 5) | parts.tm_mday);
    return {time, date};
}

// Negative window bits give a raw deflate stream; zip entries carry no zlib header or trailer. The
// buffer is sized for the worst case, so one Z_FINISH call should reach the end of the stream, and
// any other status yields none. Empty input still produces a short, valid stream.
std::optional<std::string> deflatedBytes(std::string_view bytes) {
    z_stream stream{};
    if (deflateInit2(&stream, compressionLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    const uLong produced = stream.total_out;
    deflateEnd(&stream);
    if (status != Z_STREAM_END) return std::nullopt;
    out.resize(produced);
    return out;
}

std::string errnoSentence(int error) { return std::strerror(error); }

} // namespace

// An open that fails does not throw: the sentence waits in `failure` and comes back from the next
// add or finish before any write is tried.
ZipArchiveWriter::ZipArchiveWriter(std::string path) : path(std::move(path)) {
    descriptor = ::open(this->path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0) failure = "Could not write the archive " + this->path + ": " + errnoSentence(errno);
}

// Covers a writer dropped before finish has closed the file. A partial archive stays on disk.
ZipArchiveWriter::~ZipArchiveWriter() {
    if (descriptor >= 0) ::close(descriptor);
}

// Keeps the first sentence, so the user hears the cause and not a later consequence of it.
std::optional<std::string> ZipArchiveWriter::failed(const std::string& sentence) {
    if (!failure) failure = sentence;
    return failure;
}

std::optional<std::string> ZipArchiveWriter::writeBytes(std::string_view bytes) {
    // One write may take part of the bytes: if 60 of 100 go out, the next round offers the other
    // 40. An interrupted call is repeated with nothing advanced, and `written` counts accepted
    // bytes, which keeps the offsets true.
    while (!bytes.empty()) {
        const ssize_t count = ::write(descriptor, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            return failed("Could not write the archive " + path + ": " + errnoSentence(errno));
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
        written += static_cast<std::uint64_t>(count);
    }
    return std::nullopt;
}

std::optional<std::string> ZipArchiveWriter::add(Entry entry, std::string_view data) {
    if (failure) return failure;
    if (entries.size() >= entryLimit) return failed("The archive would hold more than 65535 files.");
    if (entry.name.empty() || entry.name.size() > std::numeric_limits<std::uint16_t>::max()) {
        return failed("A file name cannot go into the archive: " + entry.name);
    }
    // 30 is the fixed length of a local header. Checking before anything is written also
    // guarantees that the offset below fits its 32 bits.
    if (written + 30 + entry.name.size() + data.size() > zipLimit) return failed("The archive would be larger than 4 GiB.");
    // Taken before the header goes out, because the directory must point at the header and not at
    // the data; the first entry gets 0.
    entry.offset = static_cast<std::uint32_t>(written);

    std::string header;
    put32(header, localHeaderSignature);
    put16(header, versionNeeded);
    put16(header, utf8NamesFlag);
    put16(header, entry.method);
    put16(header, entry.dosTime);
    put16(header, entry.dosDate);
    put32(header, entry.crc);
    put32(header, entry.compressedSize);
    put32(header, entry.size);
    put16(header, static_cast<std::uint16_t>(entry.name.size()));
    put16(header, 0);
    header += entry.name;
    if (auto error = writeBytes(header)) return error;
    if (auto error = writeBytes(data)) return error;
    // Recorded after both writes succeed, so the directory lists complete entries.
    entries.push_back(std::move(entry));
    return std::nullopt;
}

// A folder has no data, so its checksum and sizes stay 0. The trailing slash is what marks it as a
// folder by name, and it is added when the caller left it out.
std::optional<std::string> ZipArchiveWriter::addFolder(const std::string& name, std::time_t modified) {
    Entry entry;
    entry.name = name.ends_with('/') ? name : name + "/";
    entry.method = stored;
    std::tie(entry.dosTime, entry.dosDate) = dosTimeAndDate(modified);
    // The Unix mode sits in the upper 16 bits and the DOS attributes in the low byte, so tools
    // reading either one see a folder.
    entry.externalAttributes = (folderMode << 16) | msdosFolderAttribute;
    return add(std::move(entry), {});
}

// The local header carries the checksum and both sizes ahead of the data, so the whole file is
// compressed before its entry is added. The checksum covers the original bytes, not the compressed
// ones.
std::optional<std::string> ZipArchiveWriter::addFile(const std::string& name, std::string_view bytes, std::time_t modified) {
    if (failure) return failure;
    if (bytes.size() > zipLimit) return failed("A file is too large for the archive: " + name);
    const std::optional<std::string> compressed = deflatedBytes(bytes);
    if (!compressed) return failed("Could not compress " + name + ".");
    Entry entry;
    entry.name = name;
    entry.method = deflated;
    entry.crc = static_cast<std::uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
    entry.compressedSize = static_cast<std::uint32_t>(compressed->size());
    entry.size = static_cast<std::uint32_t>(bytes.size());
    std::tie(entry.dosTime, entry.dosDate) = dosTimeAndDate(modified);
    entry.externalAttributes = fileMode << 16;
    return add(std::move(entry), *compressed);
}

std::optional<std::string> ZipArchiveWriter::finish() {
    if (failure) return failure;
    const std::uint64_t directoryOffset = written;
    std::string directory;
    for (const Entry& entry : entries) {
        put32(directory, centralHeaderSignature);
        put16(directory, versionMadeBy);
        put16(directory, versionNeeded);
        put16(directory, utf8NamesFlag);
        put16(directory, entry.method);
        put16(directory, entry.dosTime);
        put16(directory, entry.dosDate);
        put32(directory, entry.crc);
        put32(directory, entry.compressedSize);
        put32(directory, entry.size);
        put16(directory, static_cast<std::uint16_t>(entry.name.size()));
        put16(directory, 0);   // extra field
        put16(directory, 0);   // comment
        put16(directory, 0);   // disk
        put16(directory, 0);   // internal attributes
        put32(directory, entry.externalAttributes);
        put32(directory, entry.offset);
        directory += entry.name;
    }
    // 22 is the length of the end record with no comment. The add checks did not count the
    // directory, so the total is tested again here.
    if (directoryOffset + directory.size() + 22 > zipLimit) return failed("The archive would be larger than 4 GiB.");
    std::string end;
    put32(end, endOfCentralDirectorySignature);
    put16(end, 0);
    put16(end, 0);
    put16(end, static_cast<std::uint16_t>(entries.size()));
    put16(end, static_cast<std::uint16_t>(entries.size()));
    put32(end, static_cast<std::uint32_t>(directory.size()));
    put32(end, static_cast<std::uint32_t>(directoryOffset));
    put16(end, 0);
    if (auto error = writeBytes(directory + end)) return error;
    // A full disk may only show at the sync or the close.
    if (::fsync(descriptor) != 0) return failed("Could not write the archive " + path + ": " + errnoSentence(errno));
    const int closed = ::close(descriptor);
    // Cleared before the result is looked at, so the destructor cannot close a number that may
    // already belong to another file.
    descriptor = -1;
    if (closed != 0) return failed("Could not write the archive " + path + ": " + errnoSentence(errno));
    return std::nullopt;
}

std::optional<std::string> ZipArchiveWriter::archiveFolder(const std::string& folder, const std::string& destination) {
    namespace fs = std::filesystem;
    const fs::path root(folder);
    std::error_code error;
    // The root is listed first to get an entry of its own. The walk ends before the writer creates
    // its file, so a new destination inside the folder would not be picked up.
    std::vector<fs::path> paths{root};
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        paths.push_back(it->path());
    }
    if (error) return "Could not read the staged files: " + error.message();
    // A path sorts before anything beneath it, so a folder's entry precedes its contents.
    std::sort(paths.begin(), paths.end());

    ZipArchiveWriter writer(destination);
    // For "/tmp/a/Export" the base is "/tmp/a" and names start with "Export/". `folder` must come
    // without a trailing slash, which would make the base the folder itself.
    const fs::path base = root.parent_path();
    for (const fs::path& path : paths) {
        struct stat info {};
        // Links are not followed: a symbolic link is neither folder nor regular file here and is
        // left out, as are sockets and pipes.
        if (::lstat(path.c_str(), &info) != 0) return "Could not read " + path.string() + ": " + errnoSentence(errno);
        const std::string name = path.lexically_relative(base).generic_string();
        if (S_ISDIR(info.st_mode)) {
            if (auto failed = writer.addFolder(name + "/", info.st_mtime)) return failed;
        } else if (S_ISREG(info.st_mode)) {
            const std::optional<Bytes> bytes = FileContents::read(path.string(), zipLimit);
            if (!bytes) return "Could not read " + path.string() + ".";
            if (auto failed = writer.addFile(name, asStringView(*bytes), info.st_mtime)) return failed;
        }
    }
    return writer.finish();
}

} // namespace torvel
