#pragma once

#include "TorvelCore/Process/CommandRunner.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace torvel::testing {

// Records every command line and answers from a script: `answer` gives the result of each request
// (by default a clean exit with no output).
class RecordingCommandRunner final : public CommandRunner {
public:
    std::function<CommandResult(const CommandRequest& request)> answer;

    CommandResult run(const CommandRequest& request) const override {
        {
            const std::lock_guard<std::mutex> guard(lock);
            requests.push_back(request);
        }
        if (answer) return answer(request);
        return output("");
    }

    // Each request as "<executable> <arg> <arg> ...".
    std::vector<std::string> commandLines() const {
        const std::lock_guard<std::mutex> guard(lock);
        std::vector<std::string> lines;
        for (const CommandRequest& request : requests) {
            std::string line = request.executable;
            for (const std::string& argument : request.arguments) line += " " + argument;
            lines.push_back(line);
        }
        return lines;
    }
    std::vector<CommandRequest> recorded() const {
        const std::lock_guard<std::mutex> guard(lock);
        return requests;
    }

    static CommandResult output(std::string standardOutput, int status = 0, std::string standardError = {}) {
        CommandResult result;
        result.exitStatus = status;
        result.standardOutput = std::move(standardOutput);
        result.standardError = std::move(standardError);
        return result;
    }

private:
    mutable std::mutex lock;
    mutable std::vector<CommandRequest> requests;
};

} // namespace torvel::testing
