#pragma once

#include "TorvelCore/CodexQuestions/CodexCLIConnectionState.h"
#include "TorvelCore/CodexQuestions/CodexCLIQuestion.h"
#include "TorvelCore/CodexQuestions/CodexCLIRequestIdentity.h"

#include <variant>

namespace torvel {

// What the question service tells its holder.
struct CodexCLIQuestionEvent {
    // The state changed; never sent for the state it already had.
    struct Connection {
        CodexCLIConnectionState state;
        bool operator==(const Connection&) const = default;
    };
    // A new request was accepted; it stays open until `Resolved` or `CapabilityLost` names it.
    struct Question {
        CodexCLIQuestion question;
        bool operator==(const Question&) const = default;
    };
    // The request is over on the server's side; the holder removes the question.
    struct Resolved {
        CodexCLIRequestIdentity identity;
        bool operator==(const Resolved&) const = default;
    };
    // The request can no longer be answered here; sent at most once per identity.
    struct CapabilityLost {
        CodexCLIRequestIdentity identity;
        bool operator==(const CapabilityLost&) const = default;
    };

    std::variant<Connection, Question, Resolved, CapabilityLost> value;

    static CodexCLIQuestionEvent connection(CodexCLIConnectionState state) { return {Connection{state}}; }
    static CodexCLIQuestionEvent question(CodexCLIQuestion question) { return {Question{std::move(question)}}; }
    static CodexCLIQuestionEvent resolved(CodexCLIRequestIdentity identity) { return {Resolved{std::move(identity)}}; }
    static CodexCLIQuestionEvent capabilityLost(CodexCLIRequestIdentity identity) {
        return {CapabilityLost{std::move(identity)}};
    }

    bool operator==(const CodexCLIQuestionEvent&) const = default;
};

} // namespace torvel
