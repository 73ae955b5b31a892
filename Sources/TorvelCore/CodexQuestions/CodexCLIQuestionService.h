#pragma once

#include "TorvelCore/CodexQuestions/CodexCLIQuestionEvent.h"
#include "TorvelCore/CodexQuestions/CodexCLIRequestIdentity.h"
#include "TorvelCore/CodexQuestions/CodexCLIWriteOutcome.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace torvel {

// What the Codex CLI questions controller calls on its question service; everything on the main
// thread, every event delivered there, synchronously.
class CodexCLIQuestionService {
public:
    virtual ~CodexCLIQuestionService() = default;

    // Set once after making the service; nothing is sent while it is unset.
    std::function<void(const CodexCLIQuestionEvent&)> onEvent;

    // Connects unless connected.
    virtual void checkConnection() = 0;
    // By the holder's own sources, the thread has a question pending under this call id: the
    // service joins the thread, so the server's request reaches it.
    virtual void observePendingQuestion(const std::string& threadID, const std::string& callID) = 0;
    // The answers (question id to answer texts) for the request; `completion` runs once: at once
    // when refused, else when the write ends, the request is retired or the connection resets.
    virtual void submit(const std::map<std::string, std::vector<std::string>>& answers,
                        const CodexCLIRequestIdentity& identity, std::function<void(CodexCLIWriteOutcome)> completion) = 0;
    // The holder stops presenting the request: it is not offered again on this connection.
    virtual void abandonPresentation(const CodexCLIRequestIdentity& identity) = 0;
    // Closes the connection and forgets every request.
    virtual void disconnect() = 0;
};

} // namespace torvel
