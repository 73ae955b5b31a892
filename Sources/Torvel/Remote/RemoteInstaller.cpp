#include "Torvel/Remote/RemoteInstaller.h"

#include "Torvel/Installer/ConfigInstaller.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/Remote/SSHForwarder.h"
#include "TorvelCore/Support/Base64.h"
#include "TorvelCore/Text/Text.h"

#include <QFile>

#include <array>
#include <csignal>
#include <cstdio>
#include <mutex>

// Resources compiled into a static library are registered only when something asks for them.
static void registerBundledResources() {
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(Resources); });
}

namespace torvel::RemoteInstaller {

namespace {

constexpr std::string_view invalidHostText = "invalid host";
constexpr std::string_view missingConfigureBodyText = "missing remote configuration resource";
constexpr std::string_view summarySeparator = " \u00B7 ";
// ssh leaves on SIGTERM; the kill after this grace only keeps a wedged child from holding a worker.
constexpr double terminationGrace = 5;

struct SummaryStatus {
    std::string_view suffix;
    std::string_view key;
};

// Tried in this order; the first suffix that ends a part wins.
constexpr std::array<SummaryStatus, 5> summaryStatuses{{
    {" config unreadable", "remote_result_config_unreadable"},
    {" plugin missing", "remote_result_plugin_missing"},
    {" read failed", "remote_result_read_failed"},
    {" skipped", "remote_result_skipped"},
    {" ok", "remote_result_ok"},
}};

std::string decodedText(const std::string& bytes) { return Text::isValidUTF8(bytes) ? bytes : std::string(); }

std::string base64(std::string_view text) { return Base64::encoded(bytesOf(text)); }

std::string hexEscape(char32_t scalar, std::string_view prefix, int digits) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*X", digits, static_cast<unsigned>(scalar));
    return std::string(prefix) + buffer;
}

// C0, DEL, C1 and the two Unicode line separators: none may stand raw inside a one-line literal.
bool isControl(char32_t scalar) {
    return scalar < 0x20 || (scalar >= 0x7F && scalar <= 0x9F) || scalar == 0x2028 || scalar == 0x2029;
}

std::vector<std::string> splitOn(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = text.find(separator, start);
        if (found == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, found - start));
        start = found + separator.size();
    }
}

void replaceAll(std::string& text, std::string_view pattern, std::string_view replacement) {
    std::size_t position = 0;
    while ((position = text.find(pattern, position)) != std::string::npos) {
        text.replace(position, pattern.size(), replacement);
        position += replacement.size();
    }
}

std::optional<std::string> bundledText(const char* path) {
    registerBundledResources();
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    std::string text = file.readAll().toStdString();
    if (!Text::isValidUTF8(text)) return std::nullopt;
    return text;
}

int exitCodeOf(const CommandResult& result) {
    int code = -1;
    if (result.exitStatus) code = *result.exitStatus;
    else if (result.terminatingSignal) code = 128 + *result.terminatingSignal;
    // A command stopped at its time limit never counts as a success.
    if (result.timedOut && code == 0) code = 128 + SIGTERM;
    return code;
}

RemoteCommandResult upload(std::string_view fileName, std::string_view contents, int mode, const RemoteHost& host,
                           const CommandRunner& runner) {
    return runSSH(host, uploadCommand(uploadProgram(fileName, contents, mode)), uploadTimeLimit, runner);
}

} // namespace

const CommandRunner& systemRunner() {
    static const auto* runner = new CommandRunner();
    return *runner;
}

std::vector<std::string> sshArguments(const RemoteHost& host) {
    std::vector<std::string> arguments{"-o", "BatchMode=yes",          "-o", "ConnectTimeout=8",
                                       "-o", "ServerAliveInterval=15", "-o", "ServerAliveCountMax=2"};
    if (host.port) {
        arguments.push_back("-p");
        arguments.push_back(std::to_string(*host.port));
    }
    if (const std::string identity = Text::trimmed(host.identityFile); !identity.empty()) {
        arguments.push_back("-i");
        arguments.push_back(identity);
    }
    arguments.push_back("--");
    arguments.push_back(host.sshTarget());
    return arguments;
}

RemoteCommandResult runSSH(const RemoteHost& host, const std::string& command, double timeout,
                           const CommandRunner& runner) {
    if (!host.hasUsableSSHTarget()) return {"", std::string(invalidHostText), -1};
    CommandRequest request;
    request.executable = "ssh";
    request.arguments = sshArguments(host);
    request.arguments.push_back(command);
    // The same agent socket the host's forward authenticates with.
    request.environment = SSHForwarder::buildEnvironment(host);
    request.timeLimit = timeout;
    request.terminationGrace = terminationGrace;
    const CommandResult result = runner.run(request);
    if (result.failure) return {"", result.failureSentence().value_or(std::string()), -1};
    return {decodedText(result.standardOutput), decodedText(result.standardError), exitCodeOf(result)};
}

std::string prepareRemoteSocketPath(const RemoteHost& host, const CommandRunner& runner) {
    const RemoteCommandResult result = runSSH(host, "id -u", userIdTimeLimit, runner);
    const std::string userId = Text::trimmed(result.standardOutput);
    const bool numeric = !userId.empty() && userId.find_first_not_of("0123456789") == std::string::npos;
    if (result.exitCode != 0 || !numeric) return std::string(fallbackSocketPath);
    return "/tmp/torvel-" + userId + ".sock";
}

RemoteInstallResult installAll(const RemoteHost& host, const std::string& remoteSocketPath) {
    return installAll(host, remoteSocketPath, systemRunner(),
                      Bundle{remoteHookSource(), remoteOpencodePluginSource(), remoteConfigureBody()});
}

RemoteInstallResult installAll(const RemoteHost& host, const std::string& remoteSocketPath,
                               const CommandRunner& runner, const Bundle& bundle) {
    if (!host.hasUsableSSHTarget()) return {RemoteInstallResult::InvalidHost{}};
    if (!bundle.remoteHook) return {RemoteInstallResult::HookMissing{}};
    if (!bundle.opencodePlugin) return {RemoteInstallResult::OpencodeMissing{}};
    // Checked with the other resources so that nothing reaches the host when one is missing.
    if (!bundle.configureBody) return {RemoteInstallResult::InstallFailed{std::string(missingConfigureBodyText)}};

    const RemoteCommandResult hook = uploadRemoteHook(*bundle.remoteHook, host, runner);
    if (hook.exitCode != 0) return {RemoteInstallResult::UploadFailed{Text::trimmed(hook.standardError)}};

    const RemoteCommandResult plugin = uploadRemoteOpencodePlugin(*bundle.opencodePlugin, host, remoteSocketPath, runner);
    if (plugin.exitCode != 0) return {RemoteInstallResult::OpencodeUploadFailed{Text::trimmed(plugin.standardError)}};

    const RemoteCommandResult configured = configureRemoteHooks(host, remoteSocketPath, *bundle.configureBody, runner);
    if (configured.exitCode != 0) return {RemoteInstallResult::InstallFailed{Text::trimmed(configured.standardError)}};
    return {RemoteInstallResult::Installed{Text::trimmed(configured.standardOutput)}};
}

RemoteCommandResult uploadRemoteHook(std::string_view source, const RemoteHost& host, const CommandRunner& runner) {
    return upload(remoteHookFileName, source, 0755, host, runner);
}

RemoteCommandResult uploadRemoteOpencodePlugin(std::string_view source, const RemoteHost& host,
                                               const std::string& remoteSocketPath, const CommandRunner& runner) {
    return upload(remoteOpencodePluginFileName, remoteOpencodePluginForInstall(source, host, remoteSocketPath), 0644,
                  host, runner);
}

RemoteCommandResult configureRemoteHooks(const RemoteHost& host, const std::string& remoteSocketPath,
                                         std::string_view configureBody, const CommandRunner& runner) {
    const std::string script =
        configureRemoteHooksScript(host, remoteSocketPath, ConfigInstaller::customCLIs(), configureBody);
    return runSSH(host, configureCommand(script), configureTimeLimit, runner);
}

std::string uploadProgram(std::string_view fileName, std::string_view contents, int mode) {
    char octal[16];
    std::snprintf(octal, sizeof octal, "0o%o", static_cast<unsigned>(mode));
    const std::vector<std::string> lines{
        "import base64, os, pathlib",
        "",
        "target = pathlib.Path.home() / \".torvel\" / " + pythonStringLiteral(fileName),
        "target.parent.mkdir(parents=True, exist_ok=True)",
        "target.write_bytes(base64.b64decode('''" + base64(contents) + "'''))",
        "os.chmod(target, " + std::string(octal) + ")",
        "print(target)",
    };
    return Text::join(lines, "\n");
}

std::string uploadCommand(std::string_view program) { return "python3 - <<'PY'\n" + std::string(program) + "\nPY"; }

std::string configureCommand(std::string_view script) {
    return "\"${SHELL:-/bin/bash}\" -lc \"echo '" + base64(script) + "' | base64 -d | python3\"";
}

std::optional<std::string> remoteOpencodePlugin(std::string_view localPlugin) {
    static constexpr std::string_view localSocketLines =
        "const SOCKET_PATH =\n"
        "  process.env.TORVEL_SOCKET_PATH ?? `/tmp/torvel-${typeof process.getuid === \"function\" ? process.getuid() : 0}.sock`;\n";
    static constexpr std::string_view localHostLine = "const HOST_FIELDS = {};\n";
    const std::size_t socket = localPlugin.find(localSocketLines);
    const std::size_t hostLine = localPlugin.find(localHostLine);
    if (socket == std::string_view::npos || hostLine == std::string_view::npos || hostLine < socket) return std::nullopt;
    std::string plugin(localPlugin.substr(0, socket));
    plugin += "const SOCKET_PATH = process.env.TORVEL_SOCKET_PATH || \"/tmp/torvel.sock\";\n";
    plugin += localPlugin.substr(socket + localSocketLines.size(), hostLine - socket - localSocketLines.size());
    plugin += "const REMOTE_HOST_ID = process.env.TORVEL_REMOTE_HOST_ID || \"\";\n"
              "const REMOTE_HOST_NAME = process.env.TORVEL_REMOTE_HOST_NAME || \"\";\n"
              "const HOST_FIELDS = { _remote_host_id: REMOTE_HOST_ID, _remote_host_name: REMOTE_HOST_NAME };\n";
    plugin += localPlugin.substr(hostLine + localHostLine.size());
    return plugin;
}

std::string remoteOpencodePluginForInstall(std::string_view source, const RemoteHost& host,
                                           const std::optional<std::string>& remoteSocketPath) {
    std::string plugin(source);
    const std::string socketPath = remoteSocketPath.value_or(std::string(fallbackSocketPath));
    replaceAll(plugin, "const SOCKET_PATH = process.env.TORVEL_SOCKET_PATH || \"/tmp/torvel.sock\";",
               "const SOCKET_PATH = " + jsonStringLiteral(socketPath) + ";");
    replaceAll(plugin, "const REMOTE_HOST_ID = process.env.TORVEL_REMOTE_HOST_ID || \"\";",
               "const REMOTE_HOST_ID = " + jsonStringLiteral(host.id) + ";");
    replaceAll(plugin, "const REMOTE_HOST_NAME = process.env.TORVEL_REMOTE_HOST_NAME || \"\";",
               "const REMOTE_HOST_NAME = " + jsonStringLiteral(host.name) + ";");
    return plugin;
}

std::string configureRemoteHooksScript(const RemoteHost& host, const std::optional<std::string>& remoteSocketPath,
                                       const std::vector<CLIConfig>& customCLIs, std::string_view configureBody) {
    const std::vector<std::string> header{
        "import json",
        "import pathlib",
        "import shutil",
        "import os",
        "import re",
        "",
        "home = pathlib.Path.home()",
        "host_id = " + pythonStringLiteral(host.id),
        "host_name = " + pythonStringLiteral(host.name),
        "socket_path = " + pythonStringLiteral(remoteSocketPath.value_or(std::string(fallbackSocketPath))),
        "custom_clis = " + remoteCustomCLIsLiteral(customCLIs),
    };
    return Text::join(header, "\n") + "\n" + std::string(configureBody);
}

std::string remoteCustomCLIsLiteral(const std::vector<CLIConfig>& customCLIs) {
    std::vector<std::string> rows;
    for (const CLIConfig& cli : customCLIs) {
        if (cli.format != HookFormat::claude && cli.format != HookFormat::nested) continue;
        std::vector<std::string> events;
        events.reserve(cli.events.size());
        for (const CLIConfig::Event& event : cli.events) {
            events.push_back("[" + pythonStringLiteral(event.name) + ", " + std::to_string(event.timeout) + "]");
        }
        rows.push_back("{\"name\": " + pythonStringLiteral(cli.name) + ", \"source\": " + pythonStringLiteral(cli.source) +
                       ", \"config_path\": " + pythonStringLiteral(cli.configPath) +
                       ", \"config_key\": " + pythonStringLiteral(cli.configKey) +
                       ", \"format\": " + pythonStringLiteral(rawValue(cli.format)) + ", \"events\": [" +
                       Text::join(events, ", ") + "]}");
    }
    return "[" + Text::join(rows, ", ") + "]";
}

std::string jsonStringLiteral(std::string_view text) {
    std::string literal = "\"";
    for (const char32_t scalar : Text::scalars(text)) {
        switch (scalar) {
        case U'\\': literal += "\\\\"; break;
        case U'"': literal += "\\\""; break;
        case U'\n': literal += "\\n"; break;
        case U'\r': literal += "\\r"; break;
        case U'\t': literal += "\\t"; break;
        default:
            if (isControl(scalar)) literal += hexEscape(scalar, "\\u", 4);
            else literal += Text::utf8(std::u32string_view(&scalar, 1));
        }
    }
    return literal + "\"";
}

std::string pythonStringLiteral(std::string_view text) {
    std::string literal = "\"";
    for (const char32_t scalar : Text::scalars(text)) {
        switch (scalar) {
        case U'\\': literal += "\\\\"; break;
        case U'"': literal += "\\\""; break;
        case U'\'': literal += "\\'"; break;
        case U'\n': literal += "\\n"; break;
        case U'\r': literal += "\\r"; break;
        case U'\t': literal += "\\t"; break;
        default:
            if (!isControl(scalar)) literal += Text::utf8(std::u32string_view(&scalar, 1));
            else if (scalar <= 0xFF) literal += hexEscape(scalar, "\\x", 2);
            else literal += hexEscape(scalar, "\\u", 4);
        }
    }
    return literal + "\"";
}

std::string localizedSummary(std::string_view summary) {
    return localizedSummary(summary, [](std::string_view key) { return L10n::shared()[key]; });
}

std::string localizedSummary(std::string_view summary, const std::function<std::string(std::string_view key)>& localized) {
    std::vector<std::string> parts = splitOn(summary, summarySeparator);
    for (std::string& part : parts) {
        for (const SummaryStatus& status : summaryStatuses) {
            if (!part.ends_with(status.suffix)) continue;
            const std::string label = Text::trimmedSpacesAndTabs(std::string_view(part).substr(0, part.size() - status.suffix.size()));
            if (!label.empty()) part = L10n::format(localized(status.key), {label});
            break;
        }
    }
    return Text::join(parts, summarySeparator);
}

std::optional<std::string> remoteHookSource() { return bundledText(":/remote/torvel-remote-hook.py"); }

std::optional<std::string> remoteOpencodePluginSource() {
    const std::optional<std::string> local = bundledText(":/plugins/torvel-opencode.js");
    return local ? remoteOpencodePlugin(*local) : std::nullopt;
}

std::optional<std::string> remoteConfigureBody() { return bundledText(":/remote/torvel-remote-configure.py"); }

} // namespace torvel::RemoteInstaller
