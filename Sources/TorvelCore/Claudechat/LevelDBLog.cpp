/*
 * Turns the bytes of a log into a flat list of puts and deletes with their sequence numbers.
 * `entries` walks the blocks, joins the fragments of a split batch in `pending` and gives each
 * whole batch to `parseWriteBatch`, which adds all of its records or none. `readSequenced` feeds
 * it from a file, and `read` drops the sequence numbers from that result. A batch still open when
 * the input ends is left out.
 */
#include "TorvelCore/Claudechat/LevelDBLog.h"

#include "TorvelCore/Support/FileContents.h"

namespace torvel::LevelDBLog {

namespace {

constexpr std::size_t blockSize = 32768;
constexpr std::size_t headerSize = 7;
constexpr std::size_t batchHeaderSize = 12;

enum RecordType : std::uint8_t { full = 1, first = 2, middle = 3, last = 4 };

// A base-128 length of at most 5 bytes (35 bits).
std::optional<std::uint64_t> readVarint(std::span<const std::uint8_t> bytes, std::size_t& at) {
    // Each byte gives seven bits, lowest first, and its high bit says that another follows: AC 02
    // is 44 + (2 << 7) = 300. `at` moves past the bytes read even when the result is none.
    std::uint64_t value = 0;
    for (int k = 0; k < 5; ++k) {
        if (at >= bytes.size()) return std::nullopt;
        const std::uint8_t byte = bytes[at++];
        value |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * k);
        if ((byte & 0x80) == 0) return value;
    }
    return std::nullopt;
}

// The caller must have checked that `at + count` lies within the bytes.
std::uint64_t fixed(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t count) {
    std::uint64_t value = 0;
    for (std::size_t k = 0; k < count; ++k) value |= static_cast<std::uint64_t>(bytes[at + k]) << (8 * k);
    return value;
}

std::optional<Bytes> slice(std::span<const std::uint8_t> bytes, std::size_t& at) {
    const std::optional<std::uint64_t> length = readVarint(bytes, at);
    // A length of 0 is valid and gives an empty slice, not a failure.
    if (!length || *length > bytes.size() - at) return std::nullopt;
    Bytes out(bytes.begin() + static_cast<std::ptrdiff_t>(at),
              bytes.begin() + static_cast<std::ptrdiff_t>(at + *length));
    at += static_cast<std::size_t>(*length);
    return out;
}

// Appends the batch's records; false, appending nothing, when the batch is malformed.
bool parseWriteBatch(std::span<const std::uint8_t> batch, std::vector<LevelDBSequencedEntry>& into) {
    if (batch.size() < batchHeaderSize) return false;
    const std::uint64_t sequence = fixed(batch, 0, 8);
    const std::uint64_t count = fixed(batch, 8, 4);
    // Records are gathered here first, so a fault halfway through the batch leaves `into`
    // untouched.
    std::vector<LevelDBSequencedEntry> records;
    std::size_t at = batchHeaderSize;
    for (std::uint64_t index = 0; index < count; ++index) {
        if (at >= batch.size()) return false;
        const std::uint8_t tag = batch[at++];
        // Tag 1 is a put, with a key and a value; tag 0 is a delete, with a key alone.
        if (tag > 1) return false;
        std::optional<Bytes> key = slice(batch, at);
        if (!key) return false;
        // The batch stores the sequence number of its first record and the rest count up from it:
        // a batch at 100 with three records gives 100, 101 and 102.
        LevelDBSequencedEntry entry{std::move(*key), sequence + index, LevelDBDelete{}};
        if (tag == 1) {
            std::optional<Bytes> value = slice(batch, at);
            if (!value) return false;
            entry.op = LevelDBPut{std::move(*value)};
        }
        records.push_back(std::move(entry));
    }
    into.insert(into.end(), std::make_move_iterator(records.begin()), std::make_move_iterator(records.end()));
    return true;
}

} // namespace

std::vector<LevelDBSequencedEntry> entries(std::span<const std::uint8_t> contents) {
    std::vector<LevelDBSequencedEntry> out;
    Bytes pending;
    bool fragmentOpen = false;
    std::size_t p = 0;
    while (p < contents.size()) {
        const std::size_t offset = p % blockSize;
        // At offset 32761 exactly 7 bytes remain, so a header with an empty payload still fits; at
        // 32762 it does not, and the 6 bytes are skipped.
        if (offset + headerSize > blockSize) {
            // Six bytes or fewer at a block's end are its trailer.
            p += blockSize - offset;
            continue;
        }
        if (contents.size() - p < headerSize) break;
        // The header is a 4-byte checksum, which is not looked at, a 2-byte length and a type
        // byte.
        const std::size_t length = static_cast<std::size_t>(fixed(contents, p + 4, 2));
        const std::uint8_t type = contents[p + 6];
        // A record may not run past its block, nor past the end of a file that was cut short. The
        // test above ensures that the subtraction does not wrap below zero.
        if (offset + headerSize + length > blockSize || contents.size() - p - headerSize < length) break;
        const std::span<const std::uint8_t> payload = contents.subspan(p + headerSize, length);
        p += headerSize + length;
        if (type == full) {
            // A whole record between the fragments of another means the order is broken, so
            // reading ends there.
            if (fragmentOpen || !parseWriteBatch(payload, out)) break;
        } else if (type == first) {
            if (fragmentOpen) break;
            pending.assign(payload.begin(), payload.end());
            fragmentOpen = true;
        } else if (type == middle) {
            if (!fragmentOpen) break;
            pending.insert(pending.end(), payload.begin(), payload.end());
        } else if (type == last) {
            if (!fragmentOpen) break;
            pending.insert(pending.end(), payload.begin(), payload.end());
            fragmentOpen = false;
            const Bytes batch = std::move(pending);
            // A moved-from vector has no promised contents, so it is cleared before the next batch
            // uses it.
            pending.clear();
            // Stopping here keeps the batches already in `out`.
            if (!parseWriteBatch(batch, out)) break;
        } else {
            break;
        }
    }
    return out;
}

std::optional<std::vector<LevelDBSequencedEntry>> readSequenced(const std::string& contentsOf) {
    const std::optional<Bytes> contents = FileContents::read(contentsOf);
    if (!contents) return std::nullopt;
    return entries(*contents);
}

std::optional<std::vector<std::pair<Bytes, LevelDBOp>>> read(const std::string& contentsOf) {
    std::optional<std::vector<LevelDBSequencedEntry>> sequenced = readSequenced(contentsOf);
    if (!sequenced) return std::nullopt;
    std::vector<std::pair<Bytes, LevelDBOp>> out;
    out.reserve(sequenced->size());
    for (LevelDBSequencedEntry& entry : *sequenced) out.emplace_back(std::move(entry.key), std::move(entry.op));
    return out;
}

} // namespace torvel::LevelDBLog
