/*
 * Plays the question service in tests of its controller: calls from the controller are counted or
 * stored in call order, and nothing is answered by itself. A test reads those records, then moves
 * the controller on by calling send or a stored completion.
 */
#pragma once

#include "TorvelCore/CodexQuestions/CodexCLIQuestionService.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace torvel::testing {

// A question service that records what the controller asks of it; the test sends its events.
class CodexCLIQuestionsTestService final : public CodexCLIQuestionService {
public:
    struct Submission {
        std::map<std::string, std::vector<std::string>> answers;
        CodexCLIRequestIdentity identity;
        std::function<void(CodexCLIWriteOutcome)> completion;
    };

    int checks = 0;
    int disconnects = 0;
    std::vector<std::pair<std::string, std::string>> observed;   // thread, call
    std::vector<Submission> submissions;
    std::vector<CodexCLIRequestIdentity> abandoned;

    void checkConnection() override { ++checks; }
    void observePendingQuestion(const std::string& threadID, const std::string& callID) override {
        observed.emplace_back(threadID, callID);
    }
    void submit(const std::map<std::string, std::vector<std::string>>& answers, const CodexCLIRequestIdentity& identity,
                std::function<void(CodexCLIWriteOutcome)> completion) override {
        // The completion is kept and not run, so the test decides when the write ends and with
        // which outcome by calling it from submissions.
        submissions.push_back({answers, identity, std::move(completion)});
    }
    void abandonPresentation(const CodexCLIRequestIdentity& identity) override { abandoned.push_back(identity); }
    void disconnect() override { ++disconnects; }

    void send(const CodexCLIQuestionEvent& event) {
        // An event sent before onEvent is set is dropped.
        if (onEvent) onEvent(event);
    }
};

} // namespace torvel::testing
