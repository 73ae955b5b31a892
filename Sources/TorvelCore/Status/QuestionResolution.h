#pragma once

#include "TorvelCore/Status/Driver/ReplySlot.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace torvel {

// How the answer to a held question travels back to its agent.
class QuestionResolution {
public:
    // Answer texts by question id.
    using Answers = std::map<std::string, std::vector<std::string>>;
    // No answers means the question was abandoned.
    using CodexAppServerAnswer = std::function<void(std::optional<Answers> answers)>;

    // A held hook connection.
    static QuestionResolution hook(ReplySlot slot);
    // The Codex app-server channel.
    static QuestionResolution codexAppServer(CodexAppServerAnswer answer);
    // The Codex CLI question channel, addressed by the question's prompt id.
    static QuestionResolution codexCLI();

    // The channel's way back, or nothing when the question travels another way.
    const ReplySlot* hookSlot() const;
    const CodexAppServerAnswer* codexAppServerAnswer() const;

    bool isHook() const { return hookSlot() != nullptr; }
    bool isCodexAppServer() const { return codexAppServerAnswer() != nullptr; }
    bool isCodexCLI() const { return std::holds_alternative<CodexCLIChannel>(channel); }

private:
    struct CodexCLIChannel {};
    using Channel = std::variant<ReplySlot, CodexAppServerAnswer, CodexCLIChannel>;

    explicit QuestionResolution(Channel channel) : channel(std::move(channel)) {}

    Channel channel;
};

} // namespace torvel
