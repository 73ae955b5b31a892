#include "Torvel/Process/ProcessRunner.h"

#include "TorvelCore/Process/ProcessEnvironment.h"
#include "TorvelCore/Process/ProcessReader.h"

namespace torvel::ProcessRunner {
namespace {

// What a tool's answer may hold; a listing beyond this is not one the jumps can use.
constexpr std::size_t kOutputLimit = 4 * 1024 * 1024;

} // namespace

std::optional<std::string> run(const CommandRunner& runner, const std::string& path,
                               const std::vector<std::string>& args,
                               const std::optional<std::map<std::string, std::string>>& env,
                               double timeout) {
    CommandRequest request;
    request.executable = path;
    request.arguments = args;
    if (env) {
        auto merged = ProcessEnvironment::current();
        for (const auto& [key, value] : *env) merged[key] = value;
        request.environment = std::move(merged);
    }
    request.timeLimit = timeout;
    request.terminationGrace = 1.0;
    request.outputLimit = kOutputLimit;
    const CommandResult result = runner.run(request);
    if (!result.succeeded() || result.standardOutputTruncated) return std::nullopt;
    return result.standardOutput;
}

std::optional<std::string> run(const std::string& path, const std::vector<std::string>& args,
                               const std::optional<std::map<std::string, std::string>>& env,
                               double timeout) {
    return run(CommandRunner(), path, args, env, timeout);
}

std::optional<std::string> ttyForPid(std::int32_t pid) {
    if (pid < 1) return std::nullopt;
    return ProcessReader().ttyPath(pid);
}

} // namespace torvel::ProcessRunner
