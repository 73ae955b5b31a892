#include "TorvelBridge/HookMode.h"

#include "TorvelBridge/BlockingDecision.h"
#include "TorvelBridge/BridgeCommandLine.h"
#include "TorvelCore/Bridge/BridgeDebugLog.h"
#include "TorvelCore/Process/CLIProcessResolver.h"
#include "TorvelBridge/ContextCapture.h"
#include "TorvelBridge/CopilotReply.h"
#include "TorvelCore/Session/EventNormalizer.h"
#include "TorvelBridge/ExchangeLimits.h"
#include "TorvelBridge/GeminiReply.h"
#include "TorvelBridge/HookPayloadNormalizer.h"
#include "TorvelBridge/HookSocketClient.h"
#include "TorvelCore/Process/ProcessEnvironment.h"
#include "TorvelCore/Bridge/SocketPath.h"
#include "TorvelCore/Process/CommandRunner.h"
#include "TorvelCore/Support/JSONWriting.h"
#include "TorvelCore/Process/ProcessReader.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace torvel {

namespace {

constexpr unsigned standardInputAlarmSeconds = 5;
// Far beyond the largest request the app accepts; only there so that a runaway writer cannot make
// the bridge hold gigabytes for its 5 s of reading.
constexpr std::size_t maximumInputBytes = 64 * 1024 * 1024;

void exitAtOnce(int) { ::_exit(0); }

void prepareSignals() {
    ::signal(SIGPIPE, SIG_IGN);
    struct sigaction action {};
    action.sa_handler = exitAtOnce;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGALRM, &action, nullptr);
}

// Standard input to its end; none when it holds more than `limit` bytes. The chunk stays small:
// a read into a larger one on the stack would reach pages nothing else touches, each one more page
// fault of every hook event.
std::optional<std::string> readStandardInput(std::size_t limit) {
    std::string input;
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count > 0) {
            if (input.size() + static_cast<std::size_t>(count) > limit) return std::nullopt;
            input.append(buffer, static_cast<std::size_t>(count));
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else {
            return input;
        }
    }
}

void writeStandardOutput(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            return;
        }
    }
}

void sleepFor(std::int32_t milliseconds) {
    timespec rest{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
    while (::nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
}

void exchange(const std::string& socketPath, const std::string& body, const BlockingDecision& decision,
              const ExchangeLimits& limits, const BridgeDebugLog& log) {
    if (limits.pauseMilliseconds > 0) sleepFor(limits.pauseMilliseconds);
    const std::optional<int> socket = HookSocketClient::connectSocket(socketPath, limits.connectMilliseconds, log);
    if (!socket) {
        log.append([] { return std::string("socket connect failed"); });
        return;
    }
    if (!HookSocketClient::peerIsCurrentUser(*socket, log)) {
        ::close(*socket);
        return;
    }
    HookSocketClient::setTimeouts(*socket, limits.sendSeconds, limits.receiveSeconds);
    HookSocketClient::sendAll(*socket, body);
    ::shutdown(*socket, SHUT_WR);
    // From here only the receive timeout bounds the wait for the user's decision.
    if (decision.isBlocking()) ::alarm(0);
    const std::string response = HookSocketClient::recvAll(*socket);
    ::close(*socket);

    if (!decision.isBlocking()) return;
    // A call the app does not hold (an ask its agent dropped, a Gemini call its policy lets
    // through) is let go without a word, in every agent's form.
    if (response == StatusReplies::notHeld) return;
    if (response.empty()) {
        // For a Gemini-family agent no answer means no permission.
        if (decision.isGeminiPermission()) writeStandardOutput(GeminiReply::deny);
        return;
    }
    if (decision.isGeminiBasedSource) {
        writeStandardOutput(GeminiReply::form(response));
    } else if (decision.isCopilotPermission()) {
        if (const std::optional<std::string_view> answer = CopilotReply::form(response)) writeStandardOutput(*answer);
    } else {
        writeStandardOutput(response);
    }
}

void run(int argc, char** argv) {
    prepareSignals();
    // The home folder, where the log lives, is looked up only when the log is on.
    const BridgeDebugLog log = BridgeDebugLog::isEnabledInProcessEnvironment() ? BridgeDebugLog(true)
                                                                               : BridgeDebugLog(false, std::string());
    std::map<std::string, std::string> environment = ProcessEnvironment::current();
    const std::vector<std::string> arguments(argv, argv + argc);

    const std::string socketPath = SocketPath::resolve(environment);
    const BridgeCommandLine commandLine = BridgeCommandLine::parse(arguments);
    if (environment.contains("TORVEL_SKIP")) return;
    if (!HookSocketClient::isUsableSocketPath(socketPath, log)) return;

    ::alarm(standardInputAlarmSeconds);
    const std::optional<std::string> input = readStandardInput(maximumInputBytes);
    ::alarm(0);
    if (!input) {
        log.append([] { return "stdin over " + std::to_string(maximumInputBytes) + " bytes, dropping"; });
        return;
    }
    log.append([&] { return BridgeDebugLog::stdinShapeLine(input->size()); });
    if (input->empty()) return;
    std::optional<JSON> parsed = JSONReading::parseLenient(*input);
    if (!parsed || !parsed->is_object()) return;
    JSON payload = std::move(*parsed);

    HookPayloadNormalizer::foldKeys(payload, commandLine.sourceTag, commandLine.eventTag);

    const ProcessReader reader;
    const ProcessContext context = ContextCapture::readProcessContext(
        ContextCapture::hookParentPID(environment, commandLine, static_cast<std::int32_t>(::getppid())), commandLine,
        reader);
    ContextCapture::writeProcessKeys(payload, context, commandLine);

    const std::int32_t sessionPID = CLIProcessResolver::resolvedSessionPID(
        context.immediateParentPID, context.effectiveSource, context.ancestry);
    if (std::optional<std::string> id = HookPayloadNormalizer::fallbackSessionId(payload, commandLine.sourceTag,
                                                                                 sessionPID)) {
        log.append([&] {
            return "session_id missing, generated fallback id: " +
                   BridgeDebugLog::identifier(*id, BridgeDebugLog::identifierLimit);
        });
        payload["session_id"] = std::move(*id);
    }
    if (!HookPayloadNormalizer::hasSessionId(payload)) {
        log.append([] { return std::string("no session_id, dropping"); });
        return;
    }

    const std::string eventName = HookPayloadNormalizer::eventName(payload);
    const std::string normalizedEventName = EventNormalizer::normalize(eventName);
    const BlockingDecision decision = BlockingDecision::decide(payload, commandLine.sourceTag,
                                                               context.effectiveSource, eventName, normalizedEventName);
    // What the user typed into an elicitation never leaves the agent.
    if (normalizedEventName == "ElicitationResult") payload.erase("content");
    log.append([&] {
        return BridgeDebugLog::eventShapeLine(eventName, normalizedEventName,
                                              JSONReading::string(payload, "session_id").value_or(""), input->size(),
                                              decision.isPermission, decision.isQuestion);
    });

    const ExchangeLimits limits = ExchangeLimits::forEvent(decision);
    ::alarm(limits.alarmSeconds);
    const CommandRunner runner;
    const TerminalSources sources =
        ContextCapture::systemTerminalSources(std::move(environment), context, reader, runner);
    ContextCapture::writeTerminalKeys(payload, sources, context);

    // Linux paths and variables need not be UTF-8; a stray byte is sent as U+FFFD instead of losing
    // the whole event.
    const std::optional<std::string> body = JSONWriting::writeReplacingInvalidUTF8(payload);
    if (!body) return;
    exchange(socketPath, *body, decision, limits, log);
}

} // namespace

int runHookMode(int argc, char** argv) {
    try {
        run(argc, argv);
    } catch (...) {
        // Only memory exhaustion gets here; the agent must not notice.
    }
    return 0;
}

} // namespace torvel
