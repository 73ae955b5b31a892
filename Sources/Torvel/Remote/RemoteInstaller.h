#pragma once

#include "TorvelCore/Installer/CLIConfig.h"
#include "Torvel/Remote/RemoteCommandResult.h"
#include "Torvel/Remote/RemoteHost.h"
#include "Torvel/Remote/RemoteInstallResult.h"
#include "TorvelCore/Process/CommandRunner.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Puts the hook machinery on a remote host: finds the socket path the remote user's hooks use,
// uploads the hook script and the OpenCode plugin into ~/.torvel there, and runs the configuration
// script that writes the agents' hook entries. Every remote step is one ssh command with a time
// limit. Every operation blocks (run it off the main thread), keeps nothing between calls and
// never throws.
namespace torvel::RemoteInstaller {

inline constexpr double userIdTimeLimit = 8;
inline constexpr double uploadTimeLimit = 25;
inline constexpr double configureTimeLimit = 30;
// Where a host's hooks look when its user id cannot be read.
inline constexpr std::string_view fallbackSocketPath = "/tmp/torvel.sock";

inline constexpr std::string_view remoteHookFileName = "torvel-remote-hook.py";
inline constexpr std::string_view remoteOpencodePluginFileName = "torvel-opencode-remote.js";

// The texts shipped with the app that an installation sends; none when a resource is missing or
// not UTF-8.
struct Bundle {
    std::optional<std::string> remoteHook;
    std::optional<std::string> opencodePlugin;
    std::optional<std::string> configureBody;  // the script's fixed body, after the header
};

// The runner the app's own calls use.
const CommandRunner& systemRunner();

// ---- remote commands ----

// ssh options, port and identity file, then "--" and the target.
std::vector<std::string> sshArguments(const RemoteHost& host);

// Runs "ssh" (looked up on PATH) with `command` as its one remote command, standard input from the
// null device, for at most `timeout` seconds. A target that is empty or begins with "-" gives
// "invalid host" with exit code -1 and nothing started.
RemoteCommandResult runSSH(const RemoteHost& host, const std::string& command, double timeout,
                           const CommandRunner& runner = systemRunner());

// "/tmp/torvel-<uid>.sock" from the remote "id -u"; the fallback path on any problem.
std::string prepareRemoteSocketPath(const RemoteHost& host, const CommandRunner& runner = systemRunner());

// Hook script upload, plugin upload, configuration: stops at the first failure.
RemoteInstallResult installAll(const RemoteHost& host, const std::string& remoteSocketPath);
RemoteInstallResult installAll(const RemoteHost& host, const std::string& remoteSocketPath,
                               const CommandRunner& runner, const Bundle& bundle);

RemoteCommandResult uploadRemoteHook(std::string_view source, const RemoteHost& host,
                                     const CommandRunner& runner = systemRunner());
RemoteCommandResult uploadRemoteOpencodePlugin(std::string_view source, const RemoteHost& host,
                                               const std::string& remoteSocketPath,
                                               const CommandRunner& runner = systemRunner());
// Runs the configuration script for the user's custom agents (`ConfigInstaller::customCLIs`).
RemoteCommandResult configureRemoteHooks(const RemoteHost& host, const std::string& remoteSocketPath,
                                         std::string_view configureBody,
                                         const CommandRunner& runner = systemRunner());

// ---- texts sent to the host ----

// The Python program that writes `contents` to ~/.torvel/<fileName> with the given mode.
std::string uploadProgram(std::string_view fileName, std::string_view contents, int mode);
// Feeds a Python program to python3 through a quoted here-document.
std::string uploadCommand(std::string_view program);
// Decodes the script in the user's login shell and pipes it into python3.
std::string configureCommand(std::string_view script);

// The remote OpenCode plugin made from this machine's plugin: its socket line and host line give way
// to the three default lines below that the install fixes. Nothing where either line is missing.
std::optional<std::string> remoteOpencodePlugin(std::string_view localPlugin);
// The plugin with its socket path and host identity fixed.
std::string remoteOpencodePluginForInstall(std::string_view source, const RemoteHost& host,
                                           const std::optional<std::string>& remoteSocketPath);
// The header (imports, host_id, host_name, socket_path, custom_clis), then the body.
std::string configureRemoteHooksScript(const RemoteHost& host, const std::optional<std::string>& remoteSocketPath,
                                       const std::vector<CLIConfig>& customCLIs, std::string_view configureBody);
// A Python list of the custom agents in the `claude` and `nested` formats.
std::string remoteCustomCLIsLiteral(const std::vector<CLIConfig>& customCLIs);

// A double-quoted JavaScript/JSON literal; every control character is escaped.
std::string jsonStringLiteral(std::string_view text);
// A double-quoted Python literal that no value can end early or break across lines.
std::string pythonStringLiteral(std::string_view text);

// ---- wording ----

// The configuration script's summary line with each "<label> <status>" part in the current language.
std::string localizedSummary(std::string_view summary);
// The same with the texts of the keys from `localized`.
std::string localizedSummary(std::string_view summary, const std::function<std::string(std::string_view key)>& localized);

// ---- bundled resources ----

std::optional<std::string> remoteHookSource();
std::optional<std::string> remoteOpencodePluginSource();
std::optional<std::string> remoteConfigureBody();

} // namespace torvel::RemoteInstaller
