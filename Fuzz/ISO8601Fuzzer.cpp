// Feeds arbitrary bytes to the ISO 8601 reader, and arbitrary instants to the writer: every text
// read writes back as a text that reads the same, and every instant writes as text that reads
// back as its whole second, or as the nearer edge of the years the form holds when it lies beyond
// them. Any crash or sanitizer report (an overflow, say) is a finding.
#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/Time.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

using namespace torvel;

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const std::optional<TimePoint> read = ISO8601::parse(text)) {
        const std::optional<std::int64_t> seconds = ISO8601::parseSecondsSince1970(text);
        require(seconds && saturatingTimePoint(*seconds) == *read);
        const std::string written = ISO8601::format(*read);
        const std::optional<TimePoint> again = ISO8601::parse(written);
        require(again && ISO8601::format(*again) == written);
    }

    if (size >= sizeof(std::int64_t)) {
        std::int64_t count = 0;
        std::memcpy(&count, data, sizeof count);
        const TimePoint instant{TimePoint::duration(count)};
        const SecondsAndNanoseconds parts = splitSinceEpoch(instant);
        require(parts.nanoseconds >= 0 && parts.nanoseconds < 1'000'000'000);
        require(saturatingTimePoint(parts.seconds, parts.nanoseconds) == instant);
        const std::int64_t kept =
            std::clamp(parts.seconds, ISO8601::firstWritableSecond, ISO8601::lastWritableSecond);
        const std::string written = ISO8601::format(instant);
        require(ISO8601::parseSecondsSince1970(written) == kept);
        require(ISO8601::parse(written) == saturatingTimePoint(kept));
        require(ISO8601::formatWithMilliseconds(instant).compare(0, 19, written, 0, 19) == 0);
        require(std::isfinite(secondsSince1970(instant)));
        require(std::isfinite(secondsBetween(distantPast(), instant)));
    }
    return 0;
}
