/*
 * Turns the lines of Codex rollout files, or one decoded rate-limits reply, into usage readings
 * and merges them into the signals of a home. The tail of a rollout is split into lines and
 * searched backwards for limits, and the same bytes then decide whether those limits may be
 * credited to the account that created the session. Rollout JSON and replies differ in field names
 * but meet in windowOf and place, so rounding and window lengths are judged alike. Nothing is kept
 * between calls, and file contents arrive through the callbacks. A caller gathers readings first,
 * then hands them to signals.
 */
#include "TorvelCore/AccountUsage/Codex/CodexUsageReader.h"

#include "TorvelCore/AccountUsage/Model/UsageNumbers.h"
#include "TorvelCore/Support/InternetDateTime.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Support/UUID.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Text/TextDecoding.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>
#include <set>

namespace torvel::CodexUsageReader {

namespace {

constexpr std::string_view rolloutPrefix = "rollout-";
constexpr std::string_view rolloutSuffix = ".jsonl";
constexpr std::size_t stampLength = 19;   // yyyy-MM-ddTHH-mm-ss
constexpr std::size_t uuidLength = 36;
// The two window lengths that place recognises, compared after rounding to whole minutes. A window
// of another length is ignored.
constexpr std::int64_t fiveHourMinutes = 300;
constexpr std::int64_t weekMinutes = 10'080;
// The same week in seconds, 10'080 * 60, used to compare weekly resets in resumeVerdict.
constexpr double weekSeconds = 604'800;

// Parsing and printing again gives an id one spelling, so ids from file names, session headers and
// replies can be compared as plain strings. Text that does not parse as a UUID gives none.
std::optional<std::string> lowerUUID(std::string_view text) {
    const std::optional<UUID> uuid = UUID::fromString(text);
    if (!uuid) return std::nullopt;
    return Text::lowercased(uuid->uuidString());
}

// The lines of the data, invalid UTF-8 replaced, empty lines dropped.
std::vector<std::string> linesOf(const Bytes& data) {
    std::vector<std::string> lines;
    const std::string_view text = asStringView(data);
    std::size_t start = 0;
    // The bound includes text.size() so that `start` may stand just behind a final line feed:
    // "a\n" gives "a", then an empty piece that is dropped, then start = 3 ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        if (!line.empty()) {
            if (Text::isValidUTF8(line)) {
                lines.emplace_back(line);
            } else {
                std::string repaired;
                // The loop has no step of its own: it relies on the decoding call to move `at`
                // past the bytes it consumed.
                for (std::size_t at = 0; at < line.size();) TextDecoding::append(repaired, TextDecoding::decodeMaximalSubpartAt(line, at));
                lines.push_back(std::move(repaired));
            }
        }
        start = end + 1;
    }
    return lines;
}

// Windows go by their length, not by their key; the first of each length stands.
void place(const std::optional<MinutesAndWindow>& value, RateWindows& windows) {
    if (!value) return;
    // A "primary" window of 10'080 minutes fills sevenDay just as a "secondary" one would. Callers
    // place the primary first, so it wins when both have the same length.
    if (value->minutes == weekMinutes && !windows.sevenDay) windows.sevenDay = value->window;
    if (value->minutes == fiveHourMinutes && !windows.fiveHour) windows.fiveHour = value->window;
}

// Checks the record from the outside in: an "event_msg", its "token_count" payload, its
// "rate_limits" object. None means that this line has no usable limits, and callers go on to a
// neighbouring line rather than giving up.
std::optional<TailLimits> limitsOfLine(const std::string& line, TimePoint fallbackFetchedAt) {
    const std::optional<JSON> record = JSONReading::parse(line);
    if (!record || !record->is_object() || JSONReading::string(*record, "type") != "event_msg") return std::nullopt;
    const JSON* payload = JSONReading::member(*record, "payload");
    if (!payload || !payload->is_object() || JSONReading::string(*payload, "type") != "token_count") return std::nullopt;
    const JSON* limits = JSONReading::member(*payload, "rate_limits");
    if (!limits || !limits->is_object()) return std::nullopt;
    // A missing "limit_id", or one that is not a string, is accepted; a string other than "codex"
    // belongs to a different limit and rejects the line.
    if (const JSON* id = JSONReading::member(*limits, "limit_id"); id && id->is_string() && id->get<std::string>() != "codex") {
        return std::nullopt;
    }
    RateWindows windows;
    place(window(JSONReading::member(*limits, "primary")), windows);
    place(window(JSONReading::member(*limits, "secondary")), windows);
    // Keeps the rule that limits returned from here have at least one window, which Reading relies
    // on.
    if (!windows.fiveHour && !windows.sevenDay) return std::nullopt;
    // The line's own timestamp replaces the fallback if either form of parsing accepts it. An
    // absent or unreadable one leaves the caller's time in place, so a bad stamp does not cost the
    // limits.
    TimePoint fetchedAt = fallbackFetchedAt;
    if (const std::optional<std::string> stamp = JSONReading::string(*record, "timestamp")) {
        if (auto parsed = InternetDateTime::parse(*stamp, true)) {
            fetchedAt = *parsed;
        } else if ((parsed = InternetDateTime::parse(*stamp, false))) {
            fetchedAt = *parsed;
        }
    }
    return TailLimits{windows, fetchedAt, JSONReading::string(*limits, "plan_type")};
}

// Present for a line with limits: the reset of its weekly window, which may itself be absent.
std::optional<std::optional<TimePoint>> accountWeek(const std::string& line) {
    // A plain text search spares the JSON parse for lines without this word, which matters because
    // resumeVerdict may walk the whole tail twice.
    if (line.find("token_count") == std::string::npos) return std::nullopt;
    // The fallback time is a dummy: fetchedAt is not looked at here.
    const std::optional<TailLimits> limits = limitsOfLine(line, TimePoint{});
    if (!limits) return std::nullopt;
    // The outer optional is present and the inner one empty: the line has limits, but just a
    // five-hour window. The caller stops at this line instead of taking an older week for the
    // newest.
    if (!limits->windows.sevenDay) return std::optional<TimePoint>{};
    return std::optional<TimePoint>(limits->windows.sevenDay->resetsAt);
}

// Looks for the type as text, with or without one space after the colon, so that a long session
// header need not be parsed.
bool isMeta(const std::string& line) {
    return line.find("\"type\":\"session_meta\"") != std::string::npos ||
           line.find("\"type\": \"session_meta\"") != std::string::npos;
}

// A whole number of seconds since 1970, the value rounded halves away from zero.
std::optional<TimePoint> resetInstant(double seconds) {
    // The range is checked before the rounding, so NaN, infinities and magnitudes from 1e12 up
    // never reach the integer conversion.
    if (!std::isfinite(seconds) || !(std::fabs(seconds) < 1e12)) return std::nullopt;
    const std::optional<std::int64_t> whole = UsageNumbers::rounded(seconds);
    if (!whole) return std::nullopt;
    return UsageNumbers::instantFromSeconds(static_cast<double>(*whole));
}

std::optional<MinutesAndWindow> windowOf(std::optional<double> minutes, std::optional<double> used,
                                         std::optional<double> resets) {
    // A window needs its length, its use and its reset; if one is missing or cannot be rounded,
    // the whole window is dropped rather than filled with a default.
    if (!minutes || !used || !resets || !std::isfinite(*used)) return std::nullopt;
    // Rounding comes before the length is compared in place: 299.6 minutes become 300 and count as
    // the five-hour window, while 299.4 become 299 and are ignored.
    const std::optional<std::int64_t> roundedMinutes = UsageNumbers::rounded(*minutes);
    const std::optional<std::int64_t> roundedUsed = UsageNumbers::rounded(*used);
    const std::optional<TimePoint> reset = resetInstant(*resets);
    if (!roundedMinutes || !roundedUsed || !reset) return std::nullopt;
    return MinutesAndWindow{*roundedMinutes, RateWindow{*roundedUsed, *reset, *roundedMinutes}};
}

std::optional<double> replyNumber(const AnyCodableLike::Object& object, std::string_view key) {
    const auto found = object.find(key);
    if (found == object.end()) return std::nullopt;
    // A decoded number may be held as an integer or as a double, so both are tried. Digits inside
    // a string are not converted.
    if (const auto* whole = std::get_if<std::int64_t>(&found->second.value)) return static_cast<double>(*whole);
    if (const auto* number = std::get_if<double>(&found->second.value)) return *number;
    return std::nullopt;
}

std::optional<std::string> replyString(const AnyCodableLike* object, std::string_view key) {
    // A null object is allowed, which lets parseRateLimitsReply ask for the plan in a part of the
    // reply that may be absent.
    const AnyCodableLike* value = object ? object->member(key) : nullptr;
    if (!value) return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&value->value)) return *text;
    return std::nullopt;
}

// `dir` serves twice, as the reading's home and as its hint when no account can be named, so
// callers pass the normalised path that signals stores in its result.
AccountUsageReader::UsageReading usageReadingOf(const Reading& reading, const std::string& dir) {
    AccountUsageReader::UsageReading result;
    result.dir = dir;
    result.windows = reading.windows;
    result.fetchedAt = reading.fetchedAt;
    result.source = LimitsSource::codexRollout;
    result.sessionId = reading.sessionId;
    // A resumed session's limits may be another account's: they stay with the home.
    result.accountHint = reading.creatorAccountId && !reading.resumed
                             ? std::string(accountKeyPrefix) + *reading.creatorAccountId
                             : dir;
    result.planRaw = reading.planRaw;
    result.createdAt = reading.createdAt;
    return result;
}

} // namespace

std::optional<std::string> sessionId(std::string_view fromRolloutPath) {
    const std::string name = PathString::lastPathComponent(fromRolloutPath);
    if (!name.starts_with(rolloutPrefix) || !name.ends_with(rolloutSuffix)) return std::nullopt;
    // The id is taken from the end of the stem, so "rollout-<stamp>-<id>.jsonl" yields its last 36
    // characters without the stamp being checked.
    const std::string_view stem = std::string_view(name).substr(0, name.size() - rolloutSuffix.size());
    // Without this check a short name would make the subtraction below wrap around.
    if (stem.size() <= uuidLength) return std::nullopt;
    return lowerUUID(stem.substr(stem.size() - uuidLength));
}

std::optional<TimePoint> createdAt(std::string_view fromRolloutPath) {
    const std::string name = PathString::lastPathComponent(fromRolloutPath);
    // The length check guarantees all 19 characters of the stamp, which the loop over `shape` then
    // indexes freely. The file's suffix plays no part here.
    if (!name.starts_with(rolloutPrefix) || name.size() < rolloutPrefix.size() + stampLength) return std::nullopt;
    const std::string_view stamp = std::string_view(name).substr(rolloutPrefix.size(), stampLength);
    // yyyy-MM-ddTHH-mm-ss
    static constexpr std::string_view shape = "dddd-dd-ddTdd-dd-dd";
    // A 'd' in the shape stands for a digit and other characters must match exactly. After this
    // loop number() can subtract '0' without checking again.
    for (std::size_t at = 0; at < shape.size(); ++at) {
        const bool digit = stamp[at] >= '0' && stamp[at] <= '9';
        if (shape[at] == 'd' ? !digit : stamp[at] != shape[at]) return std::nullopt;
    }
    auto number = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t index = at; index < at + length; ++index) value = value * 10 + (stamp[index] - '0');
        return value;
    };
    std::tm parts{};
    // std::tm counts years from 1900 and months from 0: "2025-03-09" becomes 125, 2 and 9.
    parts.tm_year = number(0, 4) - 1900;
    parts.tm_mon = number(5, 2) - 1;
    parts.tm_mday = number(8, 2);
    parts.tm_hour = number(11, 2);
    parts.tm_min = number(14, 2);
    parts.tm_sec = number(17, 2);
    // A negative value lets mktime work out whether daylight saving time applied, since the name
    // holds local time without saying so.
    parts.tm_isdst = -1;
    // Checked by hand because mktime would accept minute 61 and move it into the next hour, which
    // the later comparison of day and month would not notice.
    if (parts.tm_mon < 0 || parts.tm_mon > 11 || parts.tm_mday < 1 || parts.tm_mday > 31 || parts.tm_hour > 23 ||
        parts.tm_min > 59 || parts.tm_sec > 59) {
        return std::nullopt;
    }
    // mktime overwrites `parts` with normalised values, so the requested date is copied first.
    const std::tm asked = parts;
    const std::time_t seconds = std::mktime(&parts);
    // mktime rolls 31 February over into March; such a name is no date.
    if (seconds == static_cast<std::time_t>(-1) || parts.tm_mday != asked.tm_mday || parts.tm_mon != asked.tm_mon) {
        return std::nullopt;
    }
    return TimePoint(std::chrono::seconds(seconds));
}

std::optional<MinutesAndWindow> window(const JSON* value) {
    if (!value || !value->is_object()) return std::nullopt;
    return windowOf(JSONReading::number(*value, "window_minutes"), JSONReading::number(*value, "used_percent"),
                    JSONReading::number(*value, "resets_at"));
}

std::optional<TailLimits> parseTail(const Bytes& tail, TimePoint fallbackFetchedAt) {
    if (tail.empty()) return std::nullopt;
    const std::vector<std::string> lines = linesOf(tail);
    // Lines are appended in time order, so the first hit from the end is the newest. Lines that do
    // not parse or have no usable limits are passed over, and the search continues with older
    // ones.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (std::optional<TailLimits> limits = limitsOfLine(*line, fallbackFetchedAt)) return limits;
    }
    return std::nullopt;
}

std::optional<std::string> parseSessionMetaAccount(const Bytes& head) {
    if (head.empty()) return std::nullopt;
    std::string_view text = asStringView(head);
    // Without a line feed, find returns npos, the largest size, and min falls back to the whole
    // text.
    text = text.substr(0, std::min(text.find('\n'), text.size()));
    const std::optional<JSON> line = JSONReading::parse(text);
    if (!line || !line->is_object() || JSONReading::string(*line, "type") != "session_meta") return std::nullopt;
    const JSON* payload = JSONReading::member(*line, "payload");
    if (!payload || !payload->is_object()) return std::nullopt;
    const std::optional<std::string> creator = JSONReading::string(*payload, "creator_account_id");
    return creator ? lowerUUID(*creator) : std::nullopt;
}

// Compares the weekly reset of the newest limits with the one last seen before the session was
// resumed. notResumed means no later header was found ahead of the newest limits; sameAccount
// needs proof from both weeks; whatever stays in doubt becomes otherOrUnknown, which keeps
// reading() from crediting the creator.
ResumeVerdict resumeVerdict(const Bytes& tail) {
    const std::vector<std::string> lines = linesOf(tail);
    std::optional<std::size_t> last;
    std::optional<TimePoint> after;
    // Testing before the decrement visits index 0 and still ends cleanly with an unsigned counter;
    // an empty list skips the loop.
    for (std::size_t index = lines.size(); index-- > 0;) {
        if (const auto week = accountWeek(lines[index])) {
            last = index;
            after = *week;
            break;
        }
    }
    if (!last) return ResumeVerdict::notResumed;
    std::optional<std::size_t> meta;
    // Index 0 is left out because a tail that holds the whole file begins with the session's own
    // header. The search takes the earliest later header and stops short of the newest limits, as
    // a resume after them cannot have affected them.
    for (std::size_t index = 1; index < *last; ++index) {
        if (isMeta(lines[index])) {
            meta = index;
            break;
        }
    }
    if (!meta) return ResumeVerdict::notResumed;
    // The tail starts in the middle of the file, so earlier resumes may lie outside it and the
    // weeks cannot prove that the account stayed the same.
    if (!isMeta(lines[0])) return ResumeVerdict::otherOrUnknown;
    std::optional<TimePoint> before;
    bool found = false;
    // Walks back from the header to the nearest limits, the last ones known from before the
    // resume.
    for (std::size_t index = *meta; index-- > 0;) {
        if (const auto week = accountWeek(lines[index])) {
            before = *week;
            found = true;
            break;
        }
    }
    // Limits with just a five-hour window leave `before` or `after` empty, and then there is
    // nothing to compare.
    if (!found || !before || !after) return ResumeVerdict::otherOrUnknown;
    const double difference = secondsBetween(*before, *after);
    // Resets 1'209'630 seconds apart give 2 weeks with 30 seconds left over, within the minute
    // allowed, so the account is the same. A gap of 300'000 seconds rounds to 0 weeks and leaves
    // far too much. A reset 30 seconds earlier also rounds to 0 and passes.
    const std::optional<std::int64_t> weeks = UsageNumbers::rounded(difference / weekSeconds);
    if (!weeks || *weeks < 0) return ResumeVerdict::otherOrUnknown;
    // The same account's week resets a whole number of weeks later.
    return std::fabs(difference - static_cast<double>(*weeks) * weekSeconds) < 60 ? ResumeVerdict::sameAccount
                                                                                  : ResumeVerdict::otherOrUnknown;
}

// True for sameAccount as well, unlike Reading::resumed, which is set for otherOrUnknown alone.
bool resumedBeforeLastReading(const Bytes& tail) { return resumeVerdict(tail) != ResumeVerdict::notResumed; }

std::vector<Rollout> inWindow(const std::vector<Rollout>& rollouts, TimePoint now) {
    std::vector<Rollout> kept;
    // The limit is inclusive, and a modification time ahead of `now` gives a negative age and is
    // kept. The input order is preserved.
    std::copy_if(rollouts.begin(), rollouts.end(), std::back_inserter(kept),
                 [&](const Rollout& rollout) { return secondsBetween(rollout.modifiedAt, now) <= scanWindow; });
    return kept;
}

// Cheap checks come first: a name without an id costs no read, and the creator is looked up only
// once the tail has given limits. One read of the tail serves both the limits and the verdict, so
// the two describe the same bytes.
std::optional<Reading> reading(const Rollout& of, const ReadTail& readTail, const CreatorOf& creatorOf) {
    std::optional<std::string> id = sessionId(of.path);
    if (!id) return std::nullopt;
    const std::optional<Bytes> tail = readTail(of.path, tailBytes);
    if (!tail) return std::nullopt;
    std::optional<TailLimits> limits = parseTail(*tail, of.modifiedAt);
    if (!limits) return std::nullopt;
    return Reading{std::move(*id),      std::move(limits->windows), limits->fetchedAt,
                   std::move(limits->planRaw), creatorOf(of.path),   createdAt(of.path),
                   resumeVerdict(*tail) == ResumeVerdict::otherOrUnknown};
}

std::vector<Reading> coveringReadings(const std::vector<Rollout>& rollouts, TimePoint now, std::size_t cap,
                                      const ReadRollout& read, const CreatorOf& creatorOf, std::size_t extraTries) {
    std::vector<Rollout> candidates = inWindow(rollouts, now);
    // Newest first, so that `cap` cuts off the oldest; equal times keep the order of the list.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Rollout& a, const Rollout& b) { return a.modifiedAt > b.modifiedAt; });
    std::vector<Reading> result;
    std::set<std::string> covered;
    std::map<std::string, std::size_t> tries;
    for (std::size_t index = 0; index < candidates.size(); ++index) {
        // The newest `cap` candidates are read whatever their account. Failed reads use up places
        // too, since the index counts candidates and not results.
        if (index < cap) {
            if (std::optional<Reading> found = read(candidates[index])) {
                // A resumed reading is kept but does not cover its creator, because its limits may
                // be someone else's; an older rollout may still be tried for that account.
                if (found->creatorAccountId && !found->resumed) covered.insert(*found->creatorAccountId);
                result.push_back(std::move(*found));
            }
            continue;
        }
        const std::optional<std::string> account = creatorOf(candidates[index].path);
        // Looking up `tries` creates a zero for a new account. With extraTries = 2, an uncovered
        // account gets at most two reads here, and a read that yields nothing counts as well.
        if (!account || covered.contains(*account) || tries[*account] >= extraTries) continue;
        ++tries[*account];
        if (std::optional<Reading> found = read(candidates[index])) {
            if (!found->resumed) covered.insert(*account);
            result.push_back(std::move(*found));
        }
    }
    // Sorting by session id makes the order independent of modification times, which change while
    // a session is being written.
    std::stable_sort(result.begin(), result.end(), [](const Reading& a, const Reading& b) { return a.sessionId < b.sessionId; });
    return result;
}

std::vector<Reading> coveringReadings(const std::vector<Rollout>& rollouts, TimePoint now, std::size_t cap,
                                      const ReadTail& readTail, const CreatorOf& creatorOf, std::size_t extraTries) {
    const ReadRollout read = [&](const Rollout& rollout) { return reading(rollout, readTail, creatorOf); };
    return coveringReadings(rollouts, now, cap, read, creatorOf, extraTries);
}

std::vector<Reading> readings(const std::string& home, TimePoint now, const ListRollouts& listRollouts,
                              const ReadTail& readTail, const ReadHead& readHead, const std::optional<CreatorOf>& creatorOf) {
    // Unless the caller brings its own lookup, the creator comes from the rollout's first line.
    // The lambda refers to `readHead` and is used only during this call.
    const CreatorOf creator = creatorOf ? *creatorOf : CreatorOf([&](const std::string& path) -> std::optional<std::string> {
        const std::optional<Bytes> head = readHead(path);
        return head ? parseSessionMetaAccount(*head) : std::nullopt;
    });
    std::vector<Reading> result;
    for (const Rollout& rollout : inWindow(listRollouts(home), now)) {
        if (std::optional<Reading> found = reading(rollout, readTail, creator)) result.push_back(std::move(*found));
    }
    std::stable_sort(result.begin(), result.end(), [](const Reading& a, const Reading& b) { return a.sessionId < b.sessionId; });
    return result;
}

std::optional<std::string> currentAccount(const std::vector<Rollout>& of, TimePoint now, const CreatorOf& creatorOf) {
    std::optional<std::pair<Rollout, std::string>> best;
    TimePoint bestStart = distantPast();
    for (const Rollout& rollout : inWindow(of, now)) {
        std::optional<std::string> account = creatorOf(rollout.path);
        if (!account) continue;
        // A rollout whose name holds no valid date counts as the oldest possible, so it wins only
        // when no dated one has a creator.
        const TimePoint start = createdAt(rollout.path).value_or(distantPast());
        // Equal starts are settled by the greater path, which keeps the answer the same however
        // the rollouts were listed.
        if (!best || start > bestStart || (start == bestStart && rollout.path > best->first.path)) {
            best = std::make_pair(rollout, std::move(*account));
            bestStart = start;
        }
    }
    if (!best) return std::nullopt;
    return std::string(accountKeyPrefix) + best->second;
}

AccountUsageReader::DirSignals signals(const std::string& home, const std::vector<Reading>& readings, std::int64_t rolloutsSeen,
                                       const std::optional<std::string>& currentAccount,
                                       const std::optional<AccountUsageReader::UsageReading>& asked) {
    AccountUsageReader::DirSignals result;
    result.dir = Text::nfc(home);
    result.provider = MeterProvider::codex;
    result.identityState = AccountUsageReader::ReadState::absent;
    // Points into `readings`, which stays unchanged below. The strict comparison keeps the first
    // reading when times are equal.
    const Reading* latest = nullptr;
    for (const Reading& reading : readings) {
        if (!latest || reading.fetchedAt > latest->fetchedAt) latest = &reading;
    }
    // The app-server's answer supplies the windows only when strictly newer than the latest
    // rollout; at equal times the rollout stands.
    const bool useAsked = asked && (!latest || asked->fetchedAt > latest->fetchedAt);
    if (useAsked) {
        result.windows = asked->windows;
        result.fetchedAt = asked->fetchedAt;
        result.limitsSource = LimitsSource::codexAppServer;
    } else if (latest) {
        result.windows = latest->windows;
        result.fetchedAt = latest->fetchedAt;
        result.limitsSource = LimitsSource::codexRollout;
    }
    // Rollouts that were seen but gave no reading still count as present, so a home without limits
    // differs from one without rollouts.
    result.cacheState = !latest && !asked && rolloutsSeen <= 0 ? AccountUsageReader::ReadState::absent
                                                               : AccountUsageReader::ReadState::present;
    for (const Reading& reading : readings) result.readings.push_back(usageReadingOf(reading, result.dir));
    // The answer is listed even when its windows lost to a newer rollout. Its home and source are
    // set again here, so they agree with this result whatever the caller filled in.
    if (asked) {
        AccountUsageReader::UsageReading answer = *asked;
        answer.dir = result.dir;
        answer.source = LimitsSource::codexAppServer;
        result.readings.push_back(std::move(answer));
    }
    // When the newest rollout reading is resumed, no account is named, even if the caller supplied
    // one, because the home may have changed accounts.
    if (!(latest && latest->resumed)) {
        if (currentAccount) {
            result.codexAccount = currentAccount;
        } else {
            // Without a given account, the creator of the session that started last is used, as in
            // currentAccount, but chosen among the readings and with ties settled by session id.
            const Reading* creator = nullptr;
            for (const Reading& reading : readings) {
                if (!reading.creatorAccountId) continue;
                if (!creator) {
                    creator = &reading;
                    continue;
                }
                const TimePoint start = reading.createdAt.value_or(distantPast());
                const TimePoint creatorStart = creator->createdAt.value_or(distantPast());
                if (start > creatorStart || (start == creatorStart && reading.sessionId > creator->sessionId)) creator = &reading;
            }
            if (creator) result.codexAccount = std::string(accountKeyPrefix) + *creator->creatorAccountId;
        }
    }
    return result;
}

std::optional<ReplyLimits> parseRateLimitsReply(const AnyCodableLike& reply) {
    const AnyCodableLike::Object* object = reply.asObject();
    if (!object) return std::nullopt;
    const AnyCodableLike* rateLimits = reply.member("rateLimits");
    // A value of the wrong kind is treated as absent, so the steps below need to test only for
    // null.
    if (rateLimits && !rateLimits->asObject()) rateLimits = nullptr;
    const AnyCodableLike* limits = nullptr;
    // The entry filed under "codex" is preferred. The general one is used when that is missing,
    // and only if it names no limit or names "codex".
    if (const AnyCodableLike* byId = reply.member("rateLimitsByLimitId"); byId && byId->asObject()) {
        if (const AnyCodableLike* codex = byId->member("codex"); codex && codex->asObject()) limits = codex;
    }
    if (!limits && rateLimits) {
        const std::optional<std::string> limitId = replyString(rateLimits, "limitId");
        if (!limitId || *limitId == "codex") limits = rateLimits;
    }
    if (!limits) return std::nullopt;
    RateWindows windows;
    place(askedWindow(limits->member("primary")), windows);
    place(askedWindow(limits->member("secondary")), windows);
    if (!windows.fiveHour && !windows.sevenDay) return std::nullopt;
    std::optional<std::string> planRaw = replyString(limits, "planType");
    // The plan may stand only in the general entry, even when the windows came from the "codex"
    // one.
    if (!planRaw) planRaw = replyString(rateLimits, "planType");
    return ReplyLimits{windows, std::move(planRaw), replyAccountId(*object)};
}

std::optional<MinutesAndWindow> askedWindow(const AnyCodableLike* value) {
    const AnyCodableLike::Object* object = value ? value->asObject() : nullptr;
    if (!object) return std::nullopt;
    // The reply's own field names, with the same checks and rounding as a rollout window.
    return windowOf(replyNumber(*object, "windowDurationMins"), replyNumber(*object, "usedPercent"),
                    replyNumber(*object, "resetsAt"));
}

std::optional<std::string> replyAccountId(const AnyCodableLike::Object& reply) {
    const auto found = reply.find("accountId");
    if (found == reply.end()) return std::nullopt;
    const auto* text = std::get_if<std::string>(&found->second.value);
    return text ? lowerUUID(*text) : std::nullopt;
}

std::optional<std::string> provenAnswerAccount(const std::optional<std::string>& replyAccountId,
                                               const std::optional<std::string>& homeAccount) {
    // The reply holds a bare id and the home a prefixed key, so the prefix is added before
    // comparing. A missing side proves nothing and gives none.
    if (!replyAccountId || !homeAccount || std::string(accountKeyPrefix) + *replyAccountId != *homeAccount) return std::nullopt;
    return homeAccount;
}

AccountUsageReader::UsageReading askedReading(const std::string& home, const RateWindows& windows,
                                              const std::optional<std::string>& planRaw,
                                              const std::optional<std::string>& accountHint, TimePoint fetchedAt) {
    AccountUsageReader::UsageReading reading;
    // Normalised just as in signals, so the same home compares equal in both.
    reading.dir = Text::nfc(home);
    reading.windows = windows;
    reading.fetchedAt = fetchedAt;
    reading.source = LimitsSource::codexAppServer;
    reading.accountHint = accountHint;
    reading.planRaw = planRaw;
    return reading;
}

} // namespace torvel::CodexUsageReader
