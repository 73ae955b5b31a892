#pragma once

#include "TorvelCore/Support/Bytes.h"
#include "TorvelCore/Support/Time.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace torvel {

// The app's defaults database: one domain kept as a JSON object in one file, read on
// first use and rewritten atomically on every change. Values keep their kind through the
// file: a text "0.5" never reads back as a number, bytes never as text. Registered
// defaults answer for keys that were never set and are never written. A failed write is
// logged and keeps every value in memory for the next write. All members are safe to call
// from any thread.
class UserDefaults : public std::enable_shared_from_this<UserDefaults> {
public:
    struct Value;
    using Array = std::vector<Value>;
    using Dictionary = std::map<std::string, Value, std::less<>>;

    // One stored value of any of the kinds the app keeps.
    struct Value {
        using Storage = std::variant<bool, std::int64_t, double, std::string, Bytes, TimePoint, Array, Dictionary>;
        Storage storage;

        Value(bool boolean) : storage(boolean) {}
        template <std::integral Integer>
            requires(!std::same_as<Integer, bool>)
        Value(Integer integer) : storage(static_cast<std::int64_t>(integer)) {}
        Value(double number) : storage(number) {}
        Value(std::string text) : storage(std::move(text)) {}
        Value(std::string_view text) : storage(std::string(text)) {}
        Value(const char* text) : storage(std::string(text)) {}
        Value(Bytes bytes) : storage(std::move(bytes)) {}
        Value(TimePoint date) : storage(date) {}
        Value(Array array) : storage(std::move(array)) {}
        Value(Dictionary dictionary) : storage(std::move(dictionary)) {}
        // Any other pointer would silently become a boolean.
        template <typename T>
            requires(!std::same_as<std::remove_cv_t<T>, char>)
        Value(T*) = delete;

        // The value as `T` when it is of that kind, else null.
        template <typename T>
        const T* as() const { return std::get_if<T>(&storage); }

        bool operator==(const Value& other) const { return storage == other.storage; }
    };

    // Called on the writing thread after the write, with the key's new effective value
    // (the registered default, or nothing, after a removal).
    using Observer = std::function<void(const std::optional<Value>& newValue)>;

    // Keeps an observation alive; destroying it or calling `cancel()` stops it.
    class [[nodiscard]] Observation {
    public:
        Observation() = default;
        Observation(Observation&& other) noexcept;
        Observation& operator=(Observation&& other) noexcept;
        Observation(const Observation&) = delete;
        Observation& operator=(const Observation&) = delete;
        ~Observation();

        void cancel();

    private:
        friend class UserDefaults;
        Observation(std::weak_ptr<UserDefaults> owner, std::uint64_t id);
        std::weak_ptr<UserDefaults> owner;
        std::uint64_t id = 0;
    };

    // The domain's file: `${XDG_CONFIG_HOME:-<home>/.config}/torvel/<domain>.json`, where the
    // location is fixed at first use from `TorvelHome::current()` and the process environment.
    static std::shared_ptr<UserDefaults> forDomain(std::string domain);
    // A store kept in the given file.
    static std::shared_ptr<UserDefaults> atFilePath(std::string filePath);

    // An XDG_CONFIG_HOME that is absent, empty or relative is ignored, as XDG asks.
    static std::string filePathForDomain(std::string_view domain, const TorvelHome& home,
                                         std::optional<std::string_view> xdgConfigHome);

    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    std::string filePath() const;

    // Typed reads. A value of another kind reads as absent (or the zero value), except that
    // integers and doubles read as each other.
    std::optional<Value> objectForKey(std::string_view key) const;
    bool boolForKey(std::string_view key) const;
    std::int64_t integerForKey(std::string_view key) const;
    double doubleForKey(std::string_view key) const;
    std::optional<std::string> stringForKey(std::string_view key) const;
    std::optional<Bytes> dataForKey(std::string_view key) const;
    std::optional<TimePoint> dateForKey(std::string_view key) const;
    std::optional<Array> arrayForKey(std::string_view key) const;
    std::optional<Dictionary> dictionaryForKey(std::string_view key) const;

    // Every value stored in this domain's file, without the registered defaults.
    Dictionary persistentDomain() const;

    void set(Value value, std::string_view key);
    void removeObject(std::string_view key);
    // Writes the file again when the last write failed (a full disk, say); the app calls it at quit.
    void writeIfUnsaved();

    // Adds to the registration domain (a later registration of a key wins).
    void registerDefaults(const Dictionary& defaults);

    Observation observe(std::string key, Observer callback);

private:
    struct PassKey {};

public:
    UserDefaults(PassKey, std::string domain, std::optional<std::string> filePath);

private:
    struct Entry;
    using Notification = std::pair<std::vector<std::shared_ptr<Entry>>, std::optional<Value>>;

    void loadIfNeededLocked() const;
    const std::string& filePathLocked() const;
    std::optional<Value> effectiveValueLocked(std::string_view key) const;
    void writeLocked();
    std::vector<std::shared_ptr<Entry>> observersLocked(std::string_view key) const;
    static void deliver(const std::vector<Notification>& notifications);
    void stopObserving(std::uint64_t id);

    mutable std::mutex lock;
    std::string domain;                  // empty for a store at an explicit path
    mutable std::optional<std::string> resolvedPath;  // fixed at first use
    mutable bool loaded = false;
    mutable bool damaged = false;        // the file on disk could not be read whole
    bool unsaved = false;                // the last write failed: memory holds values the file lacks
    mutable Dictionary persistent;
    Dictionary registered;
    std::multimap<std::string, std::shared_ptr<Entry>, std::less<>> observers;
    std::uint64_t nextObservationId = 1;
};

} // namespace torvel
