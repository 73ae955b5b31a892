/*
 * Checks a settings store kept in a JSON file: what survives a reload, how typed getters treat
 * values of another kind, when observers are called, and what happens when the file is damaged or
 * cannot be written. Many tests write through one instance and read through a second on the same
 * path, so that the answer comes from the file and not from memory. The fixture gives each test
 * its own temporary folder and a home inside it, and puts the earlier home back afterwards. Log
 * checks swap in a recording sink for the length of a test.
 */
#include "TorvelCore/Settings/UserDefaults.h"

#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Log/RecordingLogSink.h"
#include "TorvelCore/Support/TorvelHome.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <sys/stat.h>
#include <thread>

using namespace torvel;
using Value = UserDefaults::Value;
using Array = UserDefaults::Array;
using Dictionary = UserDefaults::Dictionary;

namespace {

// A file that cannot be opened gives an empty text and no error. Binary mode keeps the bytes as
// they are for exact comparison.
std::string contentsOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream buffer;
    buffer << file.rdbuf();
    return buffer.str();
}

// Replaces what the file held. It does not create folders, so callers make the folder first. The
// stream closes at the end of the statement, which flushes the contents before anyone reads them.
void writeFile(const std::string& path, std::string_view contents) {
    std::ofstream(path, std::ios::binary) << contents;
}

// Sorted because a directory is listed in no fixed order. Tests index the result and rely on
// "test.json" coming before the longer "test.json.corrupt-" names.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The mask drops the file type bits and keeps the permissions. The struct starts zeroed, so a
// failed stat gives 0, which matches neither 0600 nor 0700.
unsigned modeOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = temporary.path();
        ASSERT_FALSE(folder.empty());
        savedHome = TorvelHome::current();
        TorvelHome::setCurrent(TorvelHome(folder + "/home"));
        // The "defaults" folder is not created here, so a store's first write has to make it.
        // Tests that place a file by hand create the folder themselves.
        path = folder + "/defaults/test.json";
    }
    void TearDown() override {
        TorvelHome::setCurrent(savedHome);
    }

    torvel::testing::TemporaryFolder temporary{"torvel-defaults"};
    std::string folder;
    std::string path;
    TorvelHome savedHome{"/"};
};

// The six digits of fraction would be cut short if dates were stored in whole seconds or
// milliseconds.
TimePoint fractionalDate() {
    return *ISO8601::parse("2025-01-31T09:05:00Z") + std::chrono::microseconds(123456);
}

} // namespace

TEST_F(UserDefaultsTest, keepsEveryKindOfValueThroughTheFile) {
    // Values that are easily confused in JSON stand side by side: 0.5 and "0.5", true and "true",
    // 1 and 1.0 and "1" within one array. The extremes cover both ends of the 64-bit integers, the
    // smallest positive double, and an infinity, for which JSON has no number.
    const std::pair<const char*, Value> cases[] = {
        {"true", true},
        {"false", false},
        {"zero", 0},
        {"negative", -42},
        {"largest", std::numeric_limits<std::int64_t>::max()},
        {"smallest", std::numeric_limits<std::int64_t>::min()},
        {"half", 0.5},
        {"wholeDouble", 3.0},  // must not come back as the integer 3
        {"huge", 1e300},
        {"tiny", 4.9e-324},
        {"infinite", -std::numeric_limits<double>::infinity()},
        {"textHalf", "0.5"},
        {"textTrue", "true"},
        {"emptyText", ""},
        {"tagLikeText", "$bytes"},
        {"unicode", "Grüße \U0001F600\nzweite Zeile"},
        {"bytes", Bytes{0x00, 0xFF, 0x0A, 0x24}},
        {"oneByte", Bytes{0x41}},
        {"twoBytes", Bytes{0x41, 0x42}},
        {"emptyBytes", Bytes{}},
        {"wholeDate", *ISO8601::parse("2025-01-31T09:05:00Z")},
        {"fractionalDate", fractionalDate()},
        {"earliest", distantPast()},
        {"beforeEpoch", *ISO8601::parse("1969-12-31T23:59:59Z") + std::chrono::milliseconds(250)},
        {"emptyArray", Array{}},
        {"mixedArray", Array{1, "1", true, 1.0, Bytes{1}, Array{Dictionary{{"x", 2}}}}},
        {"emptyDictionary", Dictionary{}},
        // Dictionaries whose keys look like the file's own tags stay dictionaries.
        {"bytesLikeDictionary", Dictionary{{"$bytes", "AAAA"}}},
        {"dateLikeDictionary", Dictionary{{"$date", "2025-01-31T09:05:00Z"}}},
        {"dollarKeys", Dictionary{{"$", 1}, {"$$x", 2}, {"plain", Dictionary{{"$double", "nan"}}}}},
        {"$topLevelDollarKey", 5},
    };

    {
        const auto defaults = UserDefaults::atFilePath(path);
        // All the keys share one file, so the last write must still carry the earlier ones.
        for (const auto& [key, value] : cases) defaults->set(value, key);
        // Kept out of the table because NaN is not equal to itself, so the equality check below
        // could never pass for it.
        defaults->set(std::numeric_limits<double>::quiet_NaN(), "nan");
    }
    const auto reloaded = UserDefaults::atFilePath(path);
    for (const auto& [key, value] : cases) {
        EXPECT_EQ(reloaded->objectForKey(key), std::optional<Value>(value)) << key;
    }
    const auto nan = reloaded->objectForKey("nan");
    ASSERT_TRUE(nan && nan->as<double>());
    EXPECT_TRUE(std::isnan(*nan->as<double>()));
}

TEST_F(UserDefaultsTest, datesOfEveryYearTheFileCanHoldAreWrittenBackAsTheyWereRead) {
    std::filesystem::create_directories(folder + "/defaults");
    // The dates sit at the edges of the range. The one in 1677 lies just before the earliest
    // moment that a signed 64-bit count of nanoseconds from 1970 can hold, so going through such a
    // count would overflow for it, and for the years 1 and 9999 too.
    const std::string stored = R"({"far": {"$date": "9999-12-31T23:59:59Z"}, "first": {"$date": "0001-01-01T00:00:00Z"},
        "farWithFraction": {"$date": "9999-12-31T23:59:59.5Z"}, "micro": {"$date": "1677-09-21T00:12:43.145224Z"}})";
    writeFile(path, stored);
    const auto defaults = UserDefaults::atFilePath(path);
    EXPECT_EQ(defaults->dateForKey("far"), ISO8601::parse("9999-12-31T23:59:59Z"));
    EXPECT_EQ(defaults->dateForKey("first"), distantPast());
    EXPECT_EQ(defaults->dateForKey("farWithFraction"), *ISO8601::parse("9999-12-31T23:59:59Z") + std::chrono::milliseconds(500));
    EXPECT_EQ(defaults->dateForKey("micro"), *ISO8601::parse("1677-09-21T00:12:43Z") + std::chrono::microseconds(145224));

    defaults->set(true, "touch");   // any write saves every date again
    const auto written = JSON::parse(contentsOf(path));
    // Compared as text, so the spelling counts as well: whole seconds gain no fraction, and half a
    // second stays "59.5Z" without padding zeros.
    EXPECT_EQ(written["far"]["$date"], "9999-12-31T23:59:59Z");
    EXPECT_EQ(written["first"]["$date"], "0001-01-01T00:00:00Z");
    EXPECT_EQ(written["farWithFraction"]["$date"], "9999-12-31T23:59:59.5Z");
    EXPECT_EQ(written["micro"]["$date"], "1677-09-21T00:12:43.145224Z");
}

// Stores one value per row and asks for it through the getters of each kind. Integers and doubles
// answer for one another; otherwise a getter of the wrong kind gives false, zero or nothing.
TEST_F(UserDefaultsTest, typedGettersKeepKindsApart) {
    struct Case {
        const char* name;
        Value stored;
        bool asBool;
        std::int64_t asInteger;
        double asDouble;
        std::optional<std::string> asString;
        std::optional<Bytes> asData;
    };
    // The fraction is dropped and not floored, so -2.9 gives -2 and not -3. 1e300 needs the clamp
    // because converting a double beyond the integer's range is undefined in C++.
    const Case cases[] = {
        {"text 0.5 is not a number", "0.5", false, 0, 0.0, "0.5", std::nullopt},
        {"text true is not a boolean", "true", false, 0, 0.0, "true", std::nullopt},
        {"boolean is not a text or a number", true, true, 0, 0.0, std::nullopt, std::nullopt},
        {"integer is not a boolean", 1, false, 1, 1.0, std::nullopt, std::nullopt},
        {"double reads as a truncated integer", 2.9, false, 2, 2.9, std::nullopt, std::nullopt},
        {"negative double truncates toward zero", -2.9, false, -2, -2.9, std::nullopt, std::nullopt},
        {"oversized double clamps", 1e300, false, std::numeric_limits<std::int64_t>::max(), 1e300, std::nullopt,
         std::nullopt},
        {"bytes are not a text", bytesOf("abc"), false, 0, 0.0, std::nullopt, bytesOf("abc")},
        {"date is none of them", fractionalDate(), false, 0, 0.0, std::nullopt, std::nullopt},
    };
    {
        const auto defaults = UserDefaults::atFilePath(path);
        // The row's name doubles as its key, so it must be unique.
        for (const auto& c : cases) defaults->set(c.stored, c.name);
    }
    // Through a fresh instance, so the file's encoding is held to the same rules.
    const auto defaults = UserDefaults::atFilePath(path);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(defaults->boolForKey(c.name), c.asBool);
        EXPECT_EQ(defaults->integerForKey(c.name), c.asInteger);
        EXPECT_EQ(defaults->doubleForKey(c.name), c.asDouble);
        EXPECT_EQ(defaults->stringForKey(c.name), c.asString);
        EXPECT_EQ(defaults->dataForKey(c.name), c.asData);
        // The expectation comes from the stored value itself: as<TimePoint>() is null for the
        // other kinds, so just the date row expects a date.
        EXPECT_EQ(defaults->dateForKey(c.name).has_value(), c.stored.as<TimePoint>() != nullptr);
        EXPECT_FALSE(defaults->arrayForKey(c.name).has_value());
        EXPECT_FALSE(defaults->dictionaryForKey(c.name).has_value());
    }
    EXPECT_EQ(defaults->dateForKey("date is none of them"), fractionalDate());
}

TEST_F(UserDefaultsTest, givesZeroValuesForAbsentKeysAndForgetsRemovedOnes) {
    const auto defaults = UserDefaults::atFilePath(path);
    defaults->set(Array{1, 2}, "list");
    defaults->set(Dictionary{{"a", "b"}}, "map");
    EXPECT_EQ(defaults->arrayForKey("list"), (Array{1, 2}));
    EXPECT_EQ(defaults->dictionaryForKey("map"), (Dictionary{{"a", "b"}}));
    defaults->removeObject("list");
    // Removing a key that was never set has to pass quietly and leave "map" in place, which the
    // reload below confirms.
    defaults->removeObject("never set");

    const auto reloaded = UserDefaults::atFilePath(path);
    EXPECT_FALSE(reloaded->objectForKey("list"));
    EXPECT_FALSE(reloaded->boolForKey("missing"));
    EXPECT_EQ(reloaded->integerForKey("missing"), 0);
    EXPECT_EQ(reloaded->doubleForKey("missing"), 0.0);
    EXPECT_FALSE(reloaded->stringForKey("missing"));
    EXPECT_FALSE(reloaded->dataForKey("missing"));
    EXPECT_FALSE(reloaded->dateForKey("missing"));
    EXPECT_FALSE(reloaded->arrayForKey("missing"));
    EXPECT_EQ(reloaded->dictionaryForKey("map"), (Dictionary{{"a", "b"}}));
}

TEST_F(UserDefaultsTest, mendsInvalidUTF8SoReadsAgreeBeforeAndAfterReload) {
    const auto defaults = UserDefaults::atFilePath(path);
    // The literal is split because a hex escape takes in every hex digit that follows, and "b" is
    // one. The byte 0xFF never occurs in valid UTF-8, so it is expected to come back as U+FFFD.
    defaults->set("a\xff" "b", "text");
    defaults->set(Dictionary{{"k\xfe", "v"}}, "map");
    const std::string mended = "a\uFFFD" "b";
    // The writing instance must already give the mended text, or the value would seem to change at
    // the next reload.
    EXPECT_EQ(defaults->stringForKey("text"), mended);
    EXPECT_EQ(UserDefaults::atFilePath(path)->stringForKey("text"), mended);
    // Dictionary keys are mended as well as values.
    EXPECT_EQ(UserDefaults::atFilePath(path)->dictionaryForKey("map"), (Dictionary{{"k\uFFFD", "v"}}));
}

TEST_F(UserDefaultsTest, registeredDefaultsAnswerUnsetKeysAndAreNeverWritten) {
    const auto defaults = UserDefaults::atFilePath(path);
    defaults->registerDefaults({{"sound", true}, {"limit", 5}, {"name", "panel"}});
    defaults->set(7, "limit");

    EXPECT_TRUE(defaults->boolForKey("sound"));
    EXPECT_EQ(defaults->integerForKey("limit"), 7);
    EXPECT_EQ(defaults->stringForKey("name"), "panel");

    const auto onDisk = JSONReading::parse(contentsOf(path));
    ASSERT_TRUE(onDisk);
    // The whole document is compared, so a registered default that slipped into the file, such as
    // "sound", would fail here.
    EXPECT_EQ(*onDisk, (JSON{{"limit", 7}}));

    defaults->removeObject("limit");
    // Removing the stored 7 uncovers the registered 5 again.
    EXPECT_EQ(defaults->integerForKey("limit"), 5);
    // Registrations belong to the instance. This new one has none, so "sound" reads as an absent
    // key.
    EXPECT_FALSE(UserDefaults::atFilePath(path)->boolForKey("sound"));
}

TEST_F(UserDefaultsTest, observersSeeEachChangeAfterItIsWrittenUntilCancelled) {
    const auto defaults = UserDefaults::atFilePath(path);
    defaults->registerDefaults({{"mode", "auto"}});
    std::vector<std::optional<Value>> seen;
    std::vector<std::string> onDiskWhenCalled;
    // The lists the callback fills are declared before the handle, so they are destroyed after it
    // and stay valid for as long as it can be called.
    auto observation = defaults->observe("mode", [&](const std::optional<Value>& newValue) {
        seen.push_back(newValue);
        onDiskWhenCalled.push_back(contentsOf(path));
        // Called outside the lock: reading back from inside must not deadlock.
        EXPECT_EQ(defaults->objectForKey("mode"), newValue);
    });
    int otherCalls = 0;
    auto other = defaults->observe("other", [&](const std::optional<Value>&) { ++otherCalls; });

    defaults->set("manual", "mode");
    defaults->set("manual", "mode");  // no change, no call
    defaults->removeObject("mode");   // back to the registered default
    defaults->set("auto", "mode");    // same effective value as the default
    defaults->removeObject("mode");

    // From the start, the effective value runs auto, manual, manual, auto, auto, auto. That is two
    // changes, hence two calls for five writes.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::optional<Value>("manual"));
    EXPECT_EQ(seen[1], std::optional<Value>("auto"));
    // The file was read inside the callback, so "manual" had been written before the observer was
    // told.
    EXPECT_NE(onDiskWhenCalled[0].find("manual"), std::string::npos);
    EXPECT_EQ(otherCalls, 0);

    observation.cancel();
    defaults->set("later", "mode");
    EXPECT_EQ(seen.size(), 2u);

    {
        // The handle ends its observation when destroyed, so this one stops with the block and
        // needs no cancel. An observer that should live on must have its handle kept.
        auto scoped = defaults->observe("other", [&](const std::optional<Value>&) { ++otherCalls; });
        defaults->set(1, "other");
    }
    defaults->set(2, "other");
    EXPECT_EQ(otherCalls, 3);  // `other` saw both, `scoped` only the first
    other.cancel();
    defaults->set(3, "other");
    EXPECT_EQ(otherCalls, 3);
}

TEST_F(UserDefaultsTest, observersRunOnTheWritersThread) {
    const auto defaults = UserDefaults::atFilePath(path);
    // A default id stands for no thread, so the comparison below also fails if the callback never
    // ran.
    std::thread::id calledOn;
    auto observation = defaults->observe("k", [&](const std::optional<Value>&) { calledOn = std::this_thread::get_id(); });
    std::thread::id writer;
    std::thread thread([&] {
        writer = std::this_thread::get_id();
        defaults->set(true, "k");
    });
    // The join makes both ids, written on the other thread, readable here without a lock.
    thread.join();
    EXPECT_EQ(calledOn, writer);
}

TEST_F(UserDefaultsTest, anObservationThatOutlivesItsStoreIsHarmless) {
    auto defaults = UserDefaults::atFilePath(path);
    auto observation = defaults->observe("k", [](const std::optional<Value>&) {});
    // Gives up the test's reference to the store before the handle is cancelled. Neither the
    // cancel nor the handle's destructor may rely on the store still being there.
    defaults.reset();
    observation.cancel();
}

TEST_F(UserDefaultsTest, writesAtomicallyWithOwnerOnlyPermissions) {
    const auto defaults = UserDefaults::atFilePath(path);
    for (int i = 0; i < 5; ++i) defaults->set(i, "count");
    const std::string defaultsFolder = folder + "/defaults";
    // Five writes leave exactly one name, so any helper file used for writing must be gone again.
    EXPECT_EQ(namesIn(defaultsFolder), std::vector<std::string>{"test.json"});
    // The modes are compared exactly, so a single permission bit for group or others fails the
    // test.
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(modeOf(defaultsFolder), 0700u);
    EXPECT_EQ(UserDefaults::atFilePath(path)->integerForKey("count"), 4);
}

TEST_F(UserDefaultsTest, keepsAnUnreadableFileAsideBeforeWritingAFreshOne) {
    struct Case {
        const char* name;
        const char* contents;
        std::optional<std::int64_t> survivingValue;  // of "kept", read from the damaged file
    };
    // The first two files hold no readable object, so nothing survives. In the other three just
    // the "bad" entry is lost and "kept" still reads 1.
    const Case cases[] = {
        {"not JSON", "{\"kept\": 1,", std::nullopt},
        {"not an object", "[1, 2]", std::nullopt},
        {"a value this store never writes", R"({"kept": 1, "bad": {"$bytes": "!!!!"}})", 1},
        {"a null", R"({"kept": 1, "bad": null})", 1},
        {"an unknown tag", R"({"kept": 1, "bad": {"$color": "red"}})", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty folder, or the copy kept by the case before would be
        // counted too.
        std::filesystem::remove_all(folder + "/defaults");
        std::filesystem::create_directories(folder + "/defaults");
        writeFile(path, c.contents);

        const auto defaults = UserDefaults::atFilePath(path);
        EXPECT_EQ(defaults->objectForKey("kept").has_value(), c.survivingValue.has_value());
        EXPECT_EQ(defaults->integerForKey("kept"), c.survivingValue.value_or(0));
        // Until the first write the damaged file is the sole copy of its contents, so reading must
        // leave it alone.
        EXPECT_EQ(contentsOf(path), c.contents);  // reading never rewrites

        defaults->set("fresh", "new");
        defaults->set("again", "new");  // only the first write keeps a copy
        const auto names = namesIn(folder + "/defaults");
        // The file and one copy make two names; a copy for the second write as well would make
        // three.
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(names[0], "test.json");
        EXPECT_TRUE(names[1].starts_with("test.json.corrupt-")) << names[1];
        EXPECT_EQ(contentsOf(folder + "/defaults/" + names[1]), c.contents);

        const auto reloaded = UserDefaults::atFilePath(path);
        EXPECT_EQ(reloaded->stringForKey("new"), "again");
        // What could be read from the damaged file has to be carried into the fresh one, along
        // with the new key.
        EXPECT_EQ(reloaded->objectForKey("kept").has_value(), c.survivingValue.has_value());
    }
}

// The "UserDefaults" log lines while it is installed.
class LogRecording {
public:
    // Members are initialised in the order they are declared, so `sink` exists before installSink
    // receives it and hands back the sink it replaces. Swapping the two declarations would install
    // an empty pointer.
    LogRecording() : sink(std::make_shared<RecordingLogSink>()), saved(Log::installSink(sink)) {}
    ~LogRecording() { Log::installSink(saved); }
    // Lines of other categories are left out, so they cannot upset a test that counts messages.
    std::vector<std::string> messages() const {
        std::vector<std::string> found;
        for (const LogLine& line : sink->lines()) {
            if (line.category == "UserDefaults") found.push_back(line.message);
        }
        return found;
    }

private:
    std::shared_ptr<RecordingLogSink> sink;
    std::shared_ptr<LogSink> saved;
};

// Looks for a fragment because the messages carry folder and copy names that differ from run to
// run. An empty list gives false.
bool anyContains(const std::vector<std::string>& messages, std::string_view fragment) {
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string& message) { return message.find(fragment) != std::string::npos; });
}

TEST_F(UserDefaultsTest, saysWhenItsFileDidNotReadWholeAndWhereItWasKept) {
    const LogRecording log;
    std::filesystem::create_directories(folder + "/defaults");
    writeFile(path, "{\"kept\": 1,");
    const auto defaults = UserDefaults::atFilePath(path);
    // The file is read on first use, so this call is what brings about the log line checked next.
    EXPECT_EQ(defaults->integerForKey("kept"), 0);
    EXPECT_TRUE(anyContains(log.messages(), "test.json did not read whole"));

    defaults->set(2, "kept");
    const auto names = namesIn(folder + "/defaults");
    ASSERT_EQ(names.size(), 2u);
    // The copy sorts second. The log has to give the name that is really on disk, so that the old
    // contents can be found.
    EXPECT_TRUE(anyContains(log.messages(), "kept as " + names[1])) << names[1];
}

TEST_F(UserDefaultsTest, aFailedWriteIsLoggedAndKeptForTheNextWrite) {
    const LogRecording log;
    // A file where the folder should be fails every write, as a full disk does.
    const std::string blocked = folder + "/blocked";
    writeFile(blocked, "");
    const std::string unwritable = blocked + "/test.json";
    const auto defaults = UserDefaults::atFilePath(unwritable);
    defaults->set("first", "a");
    defaults->set("second", "b");
    // The value is answered from memory although neither write reached the disk.
    EXPECT_EQ(defaults->stringForKey("a"), "first");
    const std::vector<std::string> messages = log.messages();
    // One line for each failed write, so the second failure is reported too.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(anyContains(messages, "settings not saved")) << messages[0];
    EXPECT_TRUE(anyContains(messages, blocked)) << messages[0];

    // Room again: the write at quit keeps both values.
    std::filesystem::remove(blocked);
    defaults->writeIfUnsaved();
    const auto reloaded = UserDefaults::atFilePath(unwritable);
    EXPECT_EQ(reloaded->stringForKey("a"), "first");
    EXPECT_EQ(reloaded->stringForKey("b"), "second");
    // Nothing is left unsaved, so a second call writes nothing.
    std::filesystem::remove(unwritable);
    defaults->writeIfUnsaved();
    EXPECT_FALSE(std::filesystem::exists(unwritable));
}

TEST_F(UserDefaultsTest, readsItsFileOnFirstUseNotAtCreation) {
    std::filesystem::create_directories(folder + "/defaults");
    const auto defaults = UserDefaults::atFilePath(path);
    // Written after the store was made but before its first read. A store that had loaded at
    // creation would have found no file and would answer 0.
    writeFile(path, R"({"n": 5, "flag": true, "when": {"$date": "2025-01-31T09:05:00.5Z"}})");
    EXPECT_EQ(defaults->integerForKey("n"), 5);
    EXPECT_TRUE(defaults->boolForKey("flag"));
    EXPECT_EQ(defaults->dateForKey("when"), *ISO8601::parse("2025-01-31T09:05:00Z") + std::chrono::milliseconds(500));
}

TEST_F(UserDefaultsTest, keepsEveryConcurrentWrite) {
    const auto defaults = UserDefaults::atFilePath(path);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // `t` is copied because the loop goes on changing it while the threads run. The rest is
        // taken by reference, which holds because the threads are joined before the test ends.
        threads.emplace_back([&, t] {
            // Each key gets its own number, so a value under the wrong key shows: thread 2 at step
            // 7 stores 207 under "k2-7".
            for (int i = 0; i < 20; ++i) defaults->set(t * 100 + i, "k" + std::to_string(t) + "-" + std::to_string(i));
        });
    }
    // All writers must be done before the file is read again, or late writes would look lost.
    for (auto& thread : threads) thread.join();
    const auto reloaded = UserDefaults::atFilePath(path);
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(reloaded->integerForKey("k" + std::to_string(t) + "-" + std::to_string(i)), t * 100 + i);
        }
    }
}

TEST(UserDefaults, placesADomainInTheConfigFolder) {
    const TorvelHome home("/home/ana");
    struct Case {
        std::optional<std::string_view> xdgConfigHome;
        const char* expected;
    };
    // An unset, empty or relative value falls back to ".config" under the home; an absolute one is
    // used as it is, and a slash at its end is not doubled. The value is passed in, so the
    // environment is not touched here.
    const Case cases[] = {
        {std::nullopt, "/home/ana/.config/torvel/es.example.json"},
        {"", "/home/ana/.config/torvel/es.example.json"},
        {"relative/config", "/home/ana/.config/torvel/es.example.json"},
        {"/srv/config", "/srv/config/torvel/es.example.json"},
        {"/srv/config/", "/srv/config/torvel/es.example.json"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UserDefaults::filePathForDomain("es.example", home, c.xdgConfigHome), c.expected)
            << c.xdgConfigHome.value_or("(unset)");
    }
}

TEST_F(UserDefaultsTest, aDomainStoreWritesUnderXDGConfigHomeOrTheInjectedHome) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied into a string of its own, because the pointer from getenv may no longer be valid once
    // setenv or unsetenv has run.
    const std::optional<std::string> savedValue = saved ? std::optional<std::string>(saved) : std::nullopt;

    ::setenv("XDG_CONFIG_HOME", (folder + "/xdg").c_str(), 1);
    UserDefaults::forDomain("es.example")->set(true, "seen");
    ::unsetenv("XDG_CONFIG_HOME");
    // Stores false where the first store got true, so a mix-up of the two files would show in the
    // values below.
    UserDefaults::forDomain("es.example")->set(false, "seen");

    // If the variable was unset at the start, nothing is left to do, since the unsetenv above
    // already left it so.
    if (savedValue) ::setenv("XDG_CONFIG_HOME", savedValue->c_str(), 1);

    EXPECT_TRUE(UserDefaults::atFilePath(folder + "/xdg/torvel/es.example.json")->boolForKey("seen"));
    EXPECT_EQ(modeOf(folder + "/xdg/torvel"), 0700u);
    const std::string underHome = folder + "/home/.config/torvel/es.example.json";
    // Presence is checked first because an absent key reads as false too, and the next line would
    // then pass without any write.
    ASSERT_TRUE(UserDefaults::atFilePath(underHome)->objectForKey("seen"));
    EXPECT_FALSE(UserDefaults::atFilePath(underHome)->boolForKey("seen"));
}
