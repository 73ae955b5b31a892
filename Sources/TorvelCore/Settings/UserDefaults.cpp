#include "TorvelCore/Settings/UserDefaults.h"

#include "TorvelCore/Support/AtomicFile.h"
#include "TorvelCore/Support/Base64.h"
#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Support/XDGBaseDirectory.h"
#include "TorvelCore/Text/Text.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace torvel {

// On disk, booleans, integers, doubles, texts, arrays and dictionaries are plain JSON.
// Bytes, dates and doubles JSON cannot hold are one-member objects under a tag key. A
// dictionary key that begins with "$" gets one more "$" in front, so no user key can
// pass for a tag.
namespace {

const Log& log() {
    static const Log instance("UserDefaults");
    return instance;
}

constexpr std::string_view bytesTag = "$bytes";
constexpr std::string_view dateTag = "$date";
constexpr std::string_view doubleTag = "$double";

using Value = UserDefaults::Value;
using Array = UserDefaults::Array;
using Dictionary = UserDefaults::Dictionary;

// ---- Dates: ISO 8601 with the sub-second part the clock gives, so they come back exactly ----

std::string dateText(TimePoint date) {
    std::string text = ISO8601::format(date);
    const std::int64_t nanoseconds = splitSinceEpoch(date).nanoseconds;
    if (nanoseconds == 0) return text;
    std::string fraction = std::to_string(nanoseconds);
    fraction.insert(0, 9 - fraction.size(), '0');
    while (fraction.back() == '0') fraction.pop_back();
    text.insert(text.size() - 1, "." + fraction);
    return text;
}

std::optional<TimePoint> dateFromText(std::string_view text) {
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos) return ISO8601::parse(text);
    if (text.empty() || text.back() != 'Z') return std::nullopt;
    const std::string_view digits = text.substr(dot + 1, text.size() - dot - 2);
    if (digits.empty() || digits.size() > 9) return std::nullopt;
    std::int64_t nanoseconds = 0;
    for (std::size_t i = 0; i < 9; ++i) {
        const char c = i < digits.size() ? digits[i] : '0';
        if (c < '0' || c > '9') return std::nullopt;
        nanoseconds = nanoseconds * 10 + (c - '0');
    }
    // Saturated as one sum, so the type's earliest instant with its fraction reads back as itself.
    const auto whole = ISO8601::parseSecondsSince1970(std::string(text.substr(0, dot)) + "Z");
    if (!whole) return std::nullopt;
    return saturatingTimePoint(*whole, nanoseconds);
}

// ---- Encoding ----

std::string encodedKey(const std::string& key) { return key.starts_with('$') ? "$" + key : key; }

JSON encoded(const Value& value);

struct Encoder {
    JSON operator()(bool boolean) const { return boolean; }
    JSON operator()(std::int64_t integer) const { return integer; }
    JSON operator()(double number) const {
        if (std::isnan(number)) return JSON{{doubleTag, "nan"}};
        if (std::isinf(number)) return JSON{{doubleTag, number > 0 ? "inf" : "-inf"}};
        return number;
    }
    JSON operator()(const std::string& text) const { return text; }
    JSON operator()(const Bytes& bytes) const { return JSON{{bytesTag, Base64::encoded(bytes)}}; }
    JSON operator()(TimePoint date) const { return JSON{{dateTag, dateText(date)}}; }
    JSON operator()(const Array& array) const {
        JSON out = JSON::array();
        for (const auto& element : array) out.push_back(encoded(element));
        return out;
    }
    JSON operator()(const Dictionary& dictionary) const {
        JSON out = JSON::object();
        for (const auto& [key, element] : dictionary) out[encodedKey(key)] = encoded(element);
        return out;
    }
};

JSON encoded(const Value& value) { return std::visit(Encoder{}, value.storage); }

// ---- Decoding: anything this store would not have written counts as damage ----

std::optional<Value> decoded(const JSON& json);

std::optional<Value> decodedTag(const std::string& tag, const JSON& payload) {
    if (!payload.is_string()) return std::nullopt;
    const std::string& text = payload.get_ref<const std::string&>();
    if (tag == bytesTag) {
        if (auto bytes = Base64::decoded(text)) return Value(std::move(*bytes));
    } else if (tag == dateTag) {
        if (auto date = dateFromText(text)) return Value(*date);
    } else if (tag == doubleTag) {
        if (text == "nan") return Value(std::numeric_limits<double>::quiet_NaN());
        if (text == "inf") return Value(std::numeric_limits<double>::infinity());
        if (text == "-inf") return Value(-std::numeric_limits<double>::infinity());
    }
    return std::nullopt;
}

std::optional<Value> decoded(const JSON& json) {
    switch (json.type()) {
    case JSON::value_t::boolean:
        return Value(json.get<bool>());
    case JSON::value_t::number_integer:
        return Value(json.get<std::int64_t>());
    case JSON::value_t::number_unsigned: {
        const auto number = json.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return Value(static_cast<std::int64_t>(number));
    }
    case JSON::value_t::number_float:
        return Value(json.get<double>());
    case JSON::value_t::string:
        return Value(json.get<std::string>());
    case JSON::value_t::array: {
        Array array;
        for (const auto& element : json) {
            auto value = decoded(element);
            if (!value) return std::nullopt;
            array.push_back(std::move(*value));
        }
        return Value(std::move(array));
    }
    case JSON::value_t::object: {
        if (json.size() == 1 && json.begin().key().starts_with('$') && !json.begin().key().starts_with("$$")) {
            return decodedTag(json.begin().key(), json.begin().value());
        }
        Dictionary dictionary;
        for (auto it = json.begin(); it != json.end(); ++it) {
            std::string key = it.key();
            if (key.starts_with('$')) {
                if (!key.starts_with("$$")) return std::nullopt;
                key.erase(0, 1);
            }
            auto value = decoded(it.value());
            if (!value) return std::nullopt;
            dictionary.emplace(std::move(key), std::move(*value));
        }
        return Value(std::move(dictionary));
    }
    default:
        return std::nullopt;
    }
}

// Texts that are not valid UTF-8 are mended on the way in, so that what is read back in
// this run is what the file will give in the next.
std::string validUTF8(std::string text) {
    if (Text::isValidUTF8(text)) return text;
    return Text::utf8(Text::scalars(text));
}

void mendTexts(Value& value) {
    if (auto* text = std::get_if<std::string>(&value.storage)) {
        *text = validUTF8(std::move(*text));
    } else if (auto* array = std::get_if<Array>(&value.storage)) {
        for (auto& element : *array) mendTexts(element);
    } else if (auto* dictionary = std::get_if<Dictionary>(&value.storage)) {
        Dictionary mended;
        for (auto& [key, element] : *dictionary) {
            mendTexts(element);
            mended.insert_or_assign(validUTF8(key), std::move(element));
        }
        *dictionary = std::move(mended);
    }
}

// ---- Files ----

enum class ReadOutcome { missing, read, unreadable };

ReadOutcome readFile(const std::string& path, std::string& contents) {
    // Non-blocking so that a FIFO at the path cannot hang the reader.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // A folder on the way that is no folder leaves no file either.
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadOutcome::missing : ReadOutcome::unreadable;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return ReadOutcome::unreadable;
    }
    char buffer[65536];
    while (true) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            ::close(fd);
            return ReadOutcome::unreadable;
        }
        if (count == 0) break;
        contents.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return ReadOutcome::read;
}

// Keeps the damaged file under a name of its own before a fresh one replaces it. Never
// replaces an earlier kept copy.
bool keepAside(const std::string& path) {
    std::string stamp = ISO8601::format(WallClock::now());
    std::erase(stamp, ':');
    const std::string base = path + ".corrupt-" + stamp;
    const auto kept = [](const std::string& aside) {
        log().info("🗃️ settings file did not read whole, kept as " + PathString::lastPathComponent(aside));
        return true;
    };
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string aside = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        if (::link(path.c_str(), aside.c_str()) == 0) return kept(aside);
        if (errno == EEXIST) continue;
        if (errno == ENOENT) return true;  // nothing left to keep
        // No hard links here (or the path is a folder): move it instead.
        struct stat info {};
        if (::lstat(aside.c_str(), &info) == 0) continue;
        if (::rename(path.c_str(), aside.c_str()) == 0) return kept(aside);
        if (errno == ENOENT) return true;
        break;
    }
    log().error("⚠️ settings file did not read whole and could not be kept aside (" + std::string(std::strerror(errno)) +
                "); it is left as it is and changes stay in memory");
    return false;
}

} // namespace

// ---- Observation ----

struct UserDefaults::Entry {
    std::uint64_t id = 0;
    Observer callback;
    std::atomic<bool> active{true};
};

UserDefaults::Observation::Observation(std::weak_ptr<UserDefaults> owner, std::uint64_t id)
    : owner(std::move(owner)), id(id) {}

UserDefaults::Observation::Observation(Observation&& other) noexcept
    : owner(std::move(other.owner)), id(std::exchange(other.id, 0)) {}

UserDefaults::Observation& UserDefaults::Observation::operator=(Observation&& other) noexcept {
    if (this != &other) {
        cancel();
        owner = std::move(other.owner);
        id = std::exchange(other.id, 0);
    }
    return *this;
}

UserDefaults::Observation::~Observation() { cancel(); }

void UserDefaults::Observation::cancel() {
    if (id == 0) return;
    if (auto defaults = owner.lock()) defaults->stopObserving(id);
    owner.reset();
    id = 0;
}

// ---- Creation and location ----

UserDefaults::UserDefaults(PassKey, std::string domain, std::optional<std::string> filePath)
    : domain(std::move(domain)), resolvedPath(std::move(filePath)) {}

std::shared_ptr<UserDefaults> UserDefaults::forDomain(std::string domain) {
    return std::make_shared<UserDefaults>(PassKey{}, std::move(domain), std::nullopt);
}

std::shared_ptr<UserDefaults> UserDefaults::atFilePath(std::string filePath) {
    return std::make_shared<UserDefaults>(PassKey{}, std::string(), std::move(filePath));
}

std::string UserDefaults::filePathForDomain(std::string_view domain, const TorvelHome& home,
                                            std::optional<std::string_view> xdgConfigHome) {
    const std::string folder =
        PathString::appendingPathComponent(XDGBaseDirectory::configHome(home, xdgConfigHome), "torvel");
    return PathString::appendingPathComponent(folder, std::string(domain) + ".json");
}

const std::string& UserDefaults::filePathLocked() const {
    if (!resolvedPath) {
        const char* xdg = std::getenv("XDG_CONFIG_HOME");
        resolvedPath = filePathForDomain(domain, TorvelHome::current(),
                                         xdg ? std::optional<std::string_view>(xdg) : std::nullopt);
    }
    return *resolvedPath;
}

std::string UserDefaults::filePath() const {
    std::lock_guard guard(lock);
    return filePathLocked();
}

// ---- Loading and writing ----

void UserDefaults::loadIfNeededLocked() const {
    if (loaded) return;
    loaded = true;
    std::string contents;
    switch (readFile(filePathLocked(), contents)) {
    case ReadOutcome::missing:
        return;
    case ReadOutcome::unreadable:
        damaged = true;
        break;
    case ReadOutcome::read:
        if (const auto json = JSONReading::parseLenient(contents); json && json->is_object()) {
            // What decodes is kept; anything else marks the file to be kept aside before the next write.
            for (auto it = json->begin(); it != json->end(); ++it) {
                if (auto value = decoded(it.value())) {
                    persistent.emplace(it.key(), std::move(*value));
                } else {
                    damaged = true;
                }
            }
        } else {
            damaged = true;
        }
        break;
    }
    if (damaged) {
        log().error("⚠️ settings file " + PathString::lastPathComponent(filePathLocked()) +
                    " did not read whole: what it held unreadably reads as the defaults");
    }
}

void UserDefaults::writeLocked() {
    const std::string& path = filePathLocked();
    unsaved = true;
    if (damaged) {
        if (!keepAside(path)) return;  // never overwrite what could not be kept
        damaged = false;
    }
    JSON document = JSON::object();
    for (const auto& [key, value] : persistent) document[key] = encoded(value);
    // A failed write keeps the values in memory; the next change (or the quit) writes them all again.
    const AtomicFile::WriteResult result =
        AtomicFile::write(path, document.dump(2, ' ', false, JSON::error_handler_t::replace) + "\n");
    if (!result.succeeded()) {
        log().error("⚠️ settings not saved, kept in memory: " + *result.failure);
        return;
    }
    unsaved = false;
}

void UserDefaults::writeIfUnsaved() {
    std::lock_guard guard(lock);
    if (unsaved) writeLocked();
}

std::optional<UserDefaults::Value> UserDefaults::effectiveValueLocked(std::string_view key) const {
    loadIfNeededLocked();
    if (const auto found = persistent.find(key); found != persistent.end()) return found->second;
    if (const auto found = registered.find(key); found != registered.end()) return found->second;
    return std::nullopt;
}

// ---- Reading ----

std::optional<UserDefaults::Value> UserDefaults::objectForKey(std::string_view key) const {
    std::lock_guard guard(lock);
    return effectiveValueLocked(key);
}

bool UserDefaults::boolForKey(std::string_view key) const {
    const auto value = objectForKey(key);
    const bool* boolean = value ? value->as<bool>() : nullptr;
    return boolean && *boolean;
}

std::int64_t UserDefaults::integerForKey(std::string_view key) const {
    const auto value = objectForKey(key);
    if (!value) return 0;
    if (const auto* integer = value->as<std::int64_t>()) return *integer;
    if (const auto* number = value->as<double>()) {
        if (std::isnan(*number)) return 0;
        // Out-of-range doubles clamp rather than overflow.
        if (*number >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
        if (*number <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(*number);
    }
    return 0;
}

double UserDefaults::doubleForKey(std::string_view key) const {
    const auto value = objectForKey(key);
    if (!value) return 0.0;
    if (const auto* number = value->as<double>()) return *number;
    if (const auto* integer = value->as<std::int64_t>()) return static_cast<double>(*integer);
    return 0.0;
}

namespace {

template <typename T>
std::optional<T> ofKind(const std::optional<Value>& value) {
    if (!value) return std::nullopt;
    if (const T* typed = value->as<T>()) return *typed;
    return std::nullopt;
}

} // namespace

std::optional<std::string> UserDefaults::stringForKey(std::string_view key) const {
    return ofKind<std::string>(objectForKey(key));
}

std::optional<Bytes> UserDefaults::dataForKey(std::string_view key) const { return ofKind<Bytes>(objectForKey(key)); }

std::optional<TimePoint> UserDefaults::dateForKey(std::string_view key) const {
    return ofKind<TimePoint>(objectForKey(key));
}

std::optional<UserDefaults::Array> UserDefaults::arrayForKey(std::string_view key) const {
    return ofKind<Array>(objectForKey(key));
}

std::optional<UserDefaults::Dictionary> UserDefaults::dictionaryForKey(std::string_view key) const {
    return ofKind<Dictionary>(objectForKey(key));
}

UserDefaults::Dictionary UserDefaults::persistentDomain() const {
    std::lock_guard guard(lock);
    loadIfNeededLocked();
    return persistent;
}

// ---- Writing and observing ----

std::vector<std::shared_ptr<UserDefaults::Entry>> UserDefaults::observersLocked(std::string_view key) const {
    std::vector<std::shared_ptr<Entry>> found;
    const auto [first, last] = observers.equal_range(key);
    for (auto it = first; it != last; ++it) found.push_back(it->second);
    return found;
}

void UserDefaults::deliver(const std::vector<Notification>& notifications) {
    for (const auto& [entries, newValue] : notifications) {
        for (const auto& entry : entries) {
            // An earlier callback of this round may have cancelled a later one.
            if (entry->active.load()) entry->callback(newValue);
        }
    }
}

void UserDefaults::set(Value value, std::string_view key) {
    mendTexts(value);
    const std::string storedKey = validUTF8(std::string(key));
    std::vector<Notification> notifications;
    {
        std::lock_guard guard(lock);
        auto before = effectiveValueLocked(storedKey);
        if (const auto found = persistent.find(storedKey); found != persistent.end() && found->second == value) return;
        persistent.insert_or_assign(storedKey, value);
        writeLocked();
        if (before != value) notifications.emplace_back(observersLocked(storedKey), std::move(value));
    }
    deliver(notifications);
}

void UserDefaults::removeObject(std::string_view key) {
    std::vector<Notification> notifications;
    {
        std::lock_guard guard(lock);
        loadIfNeededLocked();
        const auto found = persistent.find(key);
        if (found == persistent.end()) return;
        auto before = std::move(found->second);
        persistent.erase(found);
        writeLocked();
        auto after = effectiveValueLocked(key);
        if (after != before) notifications.emplace_back(observersLocked(key), std::move(after));
    }
    deliver(notifications);
}

void UserDefaults::registerDefaults(const Dictionary& defaults) {
    std::vector<Notification> notifications;
    {
        std::lock_guard guard(lock);
        loadIfNeededLocked();
        for (const auto& [key, value] : defaults) {
            const auto before = effectiveValueLocked(key);
            registered.insert_or_assign(key, value);
            if (before != value && !persistent.contains(key)) notifications.emplace_back(observersLocked(key), value);
        }
    }
    deliver(notifications);
}

UserDefaults::Observation UserDefaults::observe(std::string key, Observer callback) {
    auto entry = std::make_shared<Entry>();
    entry->callback = std::move(callback);
    {
        std::lock_guard guard(lock);
        entry->id = nextObservationId++;
        observers.emplace(std::move(key), entry);
    }
    return Observation(weak_from_this(), entry->id);
}

void UserDefaults::stopObserving(std::uint64_t id) {
    std::shared_ptr<Entry> stopped;
    {
        std::lock_guard guard(lock);
        for (auto it = observers.begin(); it != observers.end(); ++it) {
            if (it->second->id == id) {
                stopped = it->second;
                observers.erase(it);
                break;
            }
        }
    }
    if (stopped) stopped->active.store(false);
    // `stopped` lets go of the callback here, outside the lock: its captures may run any code.
}

} // namespace torvel
