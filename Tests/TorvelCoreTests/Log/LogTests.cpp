/*
 * Checks that a logged line reaches the current sink with its level, category and text unchanged,
 * also while other threads log and swap sinks. The sink is shared by the whole process, so the
 * tests that record lines install theirs through InstalledSink, which undoes the change when the
 * scope ends. The recording sinks are then read back and compared.
 */
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Log/RecordingLogSink.h"
#include "TorvelCore/Log/SyslogLogSink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace torvel;

namespace {

// Installs a sink for one test and puts the previous one back.
class InstalledSink {
public:
    // The sink being replaced comes back from installSink, so one call both installs the new sink
    // and saves the old one.
    explicit InstalledSink(std::shared_ptr<LogSink> sink) : previous(Log::installSink(std::move(sink))) {}
    ~InstalledSink() { Log::installSink(previous); }

private:
    std::shared_ptr<LogSink> previous;
};

} // namespace

TEST(Log, linesCarryTheirCategoryAndLevel) {
    auto sink = std::make_shared<RecordingLogSink>();
    InstalledSink installed(sink);

    const Log server{"HookServer"};
    const Log jump{"Jump"};
    server.info("🔌 listening path=/run/x");
    jump.error("❌ jump failed reason=noWindow");
    // The trailing %s is there to show that a message is stored as given, with no formatting
    // applied.
    jump.debug("🔎 candidates count=3 %s");

    EXPECT_EQ(sink->lines(), (std::vector<LogLine>{
                                 {LogLevel::info, "HookServer", "🔌 listening path=/run/x"},
                                 {LogLevel::error, "Jump", "❌ jump failed reason=noWindow"},
                                 {LogLevel::debug, "Jump", "🔎 candidates count=3 %s"},
                             }));
    sink->clear();
    EXPECT_TRUE(sink->lines().empty());
}

TEST(Log, installingASinkReplacesItForTheWholeProcess) {
    auto first = std::make_shared<RecordingLogSink>();
    auto second = std::make_shared<RecordingLogSink>();
    const Log log{"AppState"};
    {
        InstalledSink installed(first);
        log.info("one");
        // The exchange returns the sink it replaced, so "one" stays in first and later lines go to
        // second.
        EXPECT_EQ(Log::installSink(second), first);
        log.info("two");
        // The line comes from another thread and still lands in second, because the sink belongs
        // to the process and not to a thread.
        std::thread([&] { log.info("three"); }).join();
        // With a null sink installed, the debug line below reaches neither recorder, which is why
        // both expected lists end before it.
        EXPECT_EQ(Log::installSink(nullptr), second);
        log.debug("to the system log");
    }
    EXPECT_EQ(first->lines(), (std::vector<LogLine>{{LogLevel::info, "AppState", "one"}}));
    EXPECT_EQ(second->lines(), (std::vector<LogLine>{{LogLevel::info, "AppState", "two"},
                                                     {LogLevel::info, "AppState", "three"}}));
}

TEST(Log, keepsEveryLineWhileThreadsLogAndSinksChange) {
    auto first = std::make_shared<RecordingLogSink>();
    auto second = std::make_shared<RecordingLogSink>();
    InstalledSink installed(first);

    constexpr int threadCount = 8;
    constexpr int linesEach = 200;
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        // Starts with second, since first is already installed, and leaves either one in place at
        // the end. InstalledSink still restores the right sink, as it kept its own copy of the
        // previous one.
        for (bool useFirst = false; !stop; useFirst = !useFirst) Log::installSink(useFirst ? first : second);
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < threadCount; ++t) {
        writers.emplace_back([t] {
            const Log log{"writer-" + std::to_string(t)};
            for (int i = 0; i < linesEach; ++i) log.info(std::to_string(i));
        });
    }
    // Writers are joined before stop is set, so swapping goes on for as long as lines are written.
    // Both joins come before the sinks are read.
    for (auto& writer : writers) writer.join();
    stop = true;
    swapper.join();

    // Every line reached one of the sinks, and each writer's lines stay in order within a sink.
    std::map<std::string, int> total;
    for (const auto& sink : {first, second}) {
        std::map<std::string, int> last;
        for (const LogLine& line : sink->lines()) {
            const int number = std::stoi(line.message);
            auto found = last.find(line.category);
            if (found != last.end()) {
                EXPECT_GT(number, found->second) << line.category;
            }
            last[line.category] = number;
            ++total[line.category];
        }
    }
    // A writer whose lines were all lost would have no entry in total, and the loop below would
    // pass over it; the size check catches that.
    ASSERT_EQ(total.size(), static_cast<std::size_t>(threadCount));
    for (const auto& [category, count] : total) EXPECT_EQ(count, linesEach) << category;
}

TEST(Log, systemLogTakesMessagesAsPlainText) {
    // Conversion specifications in a message must never be read as a format.
    SyslogLogSink sink;
    // Read as a format, %s and %n would use arguments that were not passed. Returning from the
    // call is all this test asks for.
    sink.write(LogLevel::debug, "Log%n", "%s%s%n%n %d");
    SUCCEED();
}
