#pragma once

#include "Support/TemporaryFolder.h"
#include "Torvel/Codex/CodexHookTrustModel.h"
#include "TorvelCore/Support/FileWatch/FakeFolderEntryWatcher.h"
#include "TorvelCore/Support/ManualExecutor.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace torvel::testing {

// The trust model's services over a manual main queue, reads held until the test runs them, a
// fake watch and recorded announcements and log lines.
struct CodexTrustTestServices {
    TemporaryFolder folder{"torvel-trust"};
    ManualExecutor main;
    std::function<CodexHookTrustDetection(const std::string&)> read = [](const std::string& home) {
        return CodexHookTrustDetection::placeholder(home);
    };
    std::deque<std::function<void()>> reads;
    std::vector<FakeFolderEntryWatcher*> watchers;
    bool watchRefused = false;
    std::vector<std::string> announcements;
    std::vector<std::string> logLines;
    std::shared_ptr<UserDefaults> defaults = UserDefaults::atFilePath(folder.file("defaults.json"));

    CodexHookTrustModel::Services services() {
        CodexHookTrustModel::Services made;
        made.defaults = defaults;
        made.codexHome = [this] { return folder.path(); };
        made.readDetection = [this](const std::string& home) { return read(home); };
        made.runInBackground = [this](std::function<void()> job) { reads.push_back(std::move(job)); };
        made.main = &main;
        made.announce = [this](const std::string& text) { announcements.push_back(text); };
        made.localized = [](std::string_view key) { return "<" + std::string(key) + ">"; };
        made.makeEntryWatcher = [this] {
            auto watcher = std::make_unique<FakeFolderEntryWatcher>();
            watcher->setRefusing(watchRefused);
            watchers.push_back(watcher.get());
            return watcher;
        };
        made.log = [this](const std::string& line) { logLines.push_back(line); };
        return made;
    }

    // Runs the reads started so far and what they hand back to the main queue.
    void runReads() {
        while (!reads.empty()) {
            auto job = std::move(reads.front());
            reads.pop_front();
            job();
        }
        main.drain();
    }
};

} // namespace torvel::testing
