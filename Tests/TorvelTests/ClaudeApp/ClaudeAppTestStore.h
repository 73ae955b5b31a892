/*
 * Gives tests control over what the desktop app's cards read and records what they report. Two
 * scripted sources return whatever the test last set, under a lock so that a read may run on
 * another thread. The fixture swaps them into ClaudeApp's static hooks when built and restores the
 * earlier hooks when destroyed. Those hooks are shared by the whole process, so fixtures that
 * overlap must end in the reverse order of their creation.
 */
#pragma once

#include "Torvel/ClaudeApp/ClaudeApp.h"
#include "Torvel/Store/StoreServices.h"
#include "TorvelTests/Store/AppStateTestStore.h"
#include "TorvelCore/Claudechat/ClaudechatStoreReader.h"
#include "TorvelCore/Cowork/CoworkCloudTaskSource.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace torvel::testing {

// A reader of the desktop app's store that answers the report the test sets, optionally holding
// each read until released; it counts its reads and what they asked for.
class ScriptedClaudechatReader final : public ClaudechatStoreReader {
public:
    // This route neither waits for release() nor shows up in reads().
    std::optional<std::vector<DecodedConversation>> readRecent(TimePoint, double) const override {
        return report().conversations;
    }
    ClaudechatReadReport readRecentReport(TimePoint, double window, bool includeChats) const override {
        std::unique_lock<std::mutex> guard(lock);
        // Noted before the wait, so a test can tell from reads() that a held read has begun.
        asked.push_back(includeChats);
        windows.push_back(window);
        // Waiting gives up the lock, which lets set() and release() run meanwhile. The condition
        // is checked again on each wake-up, so a spurious one does not let the read through.
        released.wait(guard, [&] { return !holding; });
        // Copied after the wait: a report set while the read was held is the one it returns.
        ClaudechatReadReport answer = scripted;
        // A read without chats loses these three parts, and the rest of the scripted report is
        // still returned.
        if (!includeChats) {
            answer.conversations.reset();
            answer.summary.reset();
            answer.askingConversations.reset();
        }
        return answer;
    }

    void set(ClaudechatReadReport report) {
        const std::lock_guard<std::mutex> guard(lock);
        scripted = std::move(report);
    }
    ClaudechatReadReport report() const {
        const std::lock_guard<std::mutex> guard(lock);
        return scripted;
    }
    // Affects reads that have yet to reach the wait; one that is already past it still finishes.
    void hold() {
        const std::lock_guard<std::mutex> guard(lock);
        holding = true;
    }
    void release() {
        {
            const std::lock_guard<std::mutex> guard(lock);
            holding = false;
        }
        // The inner block has given up the lock by now, so woken readers need not wait for this
        // thread. All held reads are let go together.
        released.notify_all();
    }
    // Whether each read so far asked for chats.
    std::vector<bool> reads() const {
        const std::lock_guard<std::mutex> guard(lock);
        return asked;
    }

private:
    // Mutable because the reading methods are const but still have to lock, wait and record.
    mutable std::mutex lock;
    mutable std::condition_variable released;
    mutable std::vector<bool> asked;
    mutable std::vector<double> windows;
    bool holding = false;
    ClaudechatReadReport scripted;
};

class ScriptedCloudTaskSource final : public CoworkCloudTaskSource {
public:
    CoworkCloudReading reading(const ReactQueryCacheReading&) const override {
        const std::lock_guard<std::mutex> guard(lock);
        return scripted;
    }
    void set(CoworkCloudReading reading) {
        const std::lock_guard<std::mutex> guard(lock);
        scripted = std::move(reading);
    }

private:
    mutable std::mutex lock;
    // Until a test calls set(), the source answers with the silent reading.
    CoworkCloudReading scripted = CoworkCloudReading::silent();
};

// The store of AppStateTestStore with the desktop app's seams in the test's hands: the scripted
// reader and cloud source, a log-time probe it sets, recorded log lines and Cowork ask sounds.
// Every seam is put back when it goes.
class ClaudeAppTestStore : public AppStateTestStore {
public:
    // The earlier hooks are already in `saved` at this point, as member initialisers run before
    // the constructor's body. The lambdas capture `this`, so the fixture must stay at one address
    // while they are installed.
    ClaudeAppTestStore() {
        ClaudeApp::claudechatReader = reader;
        ClaudeApp::coworkCloudTaskSource = cloud;
        // Reads the member on each call, so a test can change logTime at any point and the next
        // probe sees it.
        ClaudeApp::claudechatLogMtimeProbe = [this] { return logTime; };
        ClaudeApp::claudechatDiagnosticsSink = [this](const std::string& line) { chatLines.push_back(line); };
        ClaudeApp::coworkCloudDiagnosticsSink = [this](const std::string& line) { coworkLines.push_back(line); };
        ClaudeApp::claudeWindowDiagnosticsSink = [this](const std::string& line) { windowLines.push_back(line); };
        store->services().soundPlayer.playCoworkAsk = [this] { ++askSounds; };
    }
    // The body runs before the members are destroyed, so the hooks stop pointing at the recorders
    // while those still exist.
    ~ClaudeAppTestStore() {
        ClaudeApp::claudechatReader = saved.reader;
        ClaudeApp::coworkCloudTaskSource = saved.cloud;
        ClaudeApp::claudechatLogMtimeProbe = saved.probe;
        ClaudeApp::claudechatDiagnosticsSink = saved.chatSink;
        ClaudeApp::coworkCloudDiagnosticsSink = saved.coworkSink;
        ClaudeApp::claudeWindowDiagnosticsSink = saved.windowSink;
    }
    // A copy would leave the hooks recording into the first object and would restore them twice.
    ClaudeAppTestStore(const ClaudeAppTestStore&) = delete;
    ClaudeAppTestStore& operator=(const ClaudeAppTestStore&) = delete;

    // The key is built from the source name: setSource("cowork", false) stores false under
    // "cli_enabled_cowork".
    void setSource(const std::string& source, bool on) { environment.settings->set(on, "cli_enabled_" + source); }
    ClaudechatCards& chats() { return store->claudeApp().claudechat(); }
    CoworkCards& cowork() { return store->claudeApp().cowork(); }
    ClaudeStoreReads& reads() { return store->claudeApp().storeReads(); }
    // Returns null when there is no such card. The pointer leads into the store's own map, so
    // fetch it again after anything that may remove the card.
    const SessionSnapshot* card(const std::string& id) const {
        const auto found = store->sessionMap().find(id);
        return found == store->sessionMap().end() ? nullptr : &found->second;
    }
    // A missing card and a card without the prompt both give false; use card() to tell them apart.
    bool holds(const std::string& id, const std::string& promptId) const {
        const SessionSnapshot* found = card(id);
        if (!found) return false;
        for (const OpenPrompt& prompt : found->openPrompts) {
            if (prompt.id == promptId) return true;
        }
        return false;
    }

    std::shared_ptr<ScriptedClaudechatReader> reader = std::make_shared<ScriptedClaudechatReader>();
    std::shared_ptr<ScriptedCloudTaskSource> cloud = std::make_shared<ScriptedCloudTaskSource>();
    std::optional<TimePoint> logTime;
    std::vector<std::string> chatLines;
    std::vector<std::string> coworkLines;
    std::vector<std::string> windowLines;
    int askSounds = 0;

private:
    // Each initialiser copies the hook in force when the fixture is built, so this struct has to
    // be created before the constructor's body replaces them.
    struct Saved {
        std::shared_ptr<const ClaudechatStoreReader> reader = ClaudeApp::claudechatReader;
        std::shared_ptr<const CoworkCloudTaskSource> cloud = ClaudeApp::coworkCloudTaskSource;
        std::function<std::optional<TimePoint>()> probe = ClaudeApp::claudechatLogMtimeProbe;
        std::function<void(const std::string&)> chatSink = ClaudeApp::claudechatDiagnosticsSink;
        std::function<void(const std::string&)> coworkSink = ClaudeApp::coworkCloudDiagnosticsSink;
        std::function<void(const std::string&)> windowSink = ClaudeApp::claudeWindowDiagnosticsSink;
    } saved;
};

} // namespace torvel::testing
