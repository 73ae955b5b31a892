#include "TorvelCore/Installer/ConfigInstaller+BridgeFiles.h"

#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/InstallerFiles.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Text/Text.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace torvel::ConfigInstaller {

std::string hookScript() {
    return R"SCRIPT(#!/bin/bash
# Torvel hook v9 — native bridge with shell fallback
BRIDGE="$HOME/.torvel/torvel-bridge"
if [ -x "$BRIDGE" ]; then
  exec "$BRIDGE" "$@"
fi
# Fallback: original shell approach (no binary installed yet)
# The socket the bridge would speak to: TORVEL_SOCKET_PATH whenever it is set.
SOCK="${TORVEL_SOCKET_PATH-/tmp/torvel-$(id -u).sock}"
# Only a socket of our own user may receive the event, as the bridge checks.
[ -S "$SOCK" ] && [ -O "$SOCK" ] || exit 0
INPUT=$(cat)
_ITERM_GUID="${ITERM_SESSION_ID##*:}"
# torvel-tty-walk-begin
# The hook has no controlling terminal of its own (stdin is the event
# pipe), so the tty is read off the first ancestor that has one: the CLI.
_TORVEL_TTY=""
_TORVEL_PID="${TORVEL_HOOK_PARENT_PID:-$PPID}"
for _torvel_hop in 1 2 3 4 5 6; do
  _TORVEL_T="$(ps -o tty= -p "$_TORVEL_PID" 2>/dev/null | tr -d ' ')"
  case "$_TORVEL_T" in
    ""|"??"|"?") ;;
    /dev/*) _TORVEL_TTY="$_TORVEL_T"; break ;;
    *) _TORVEL_TTY="/dev/$_TORVEL_T"; break ;;
  esac
  _TORVEL_PID="$(ps -o ppid= -p "$_TORVEL_PID" 2>/dev/null | tr -d ' ')"
  [ -n "$_TORVEL_PID" ] && [ "$_TORVEL_PID" != "0" ] || break
done
# torvel-tty-walk-end
# Every value spliced into the event below is escaped first, or one
# quote in it would end the JSON string early and the event is lost.
_torvel_json() {
  local s="$1" bs='\' q='"'
  s="${s//"$bs"/$bs$bs}"
  s="${s//"$q"/$bs$q}"
  s="${s//$'\t'/${bs}t}"
  s="${s//$'\n'/${bs}n}"
  s="${s//$'\r'/${bs}r}"
  s="${s//[[:cntrl:]]/}"
  printf '%s' "$s"
}
_TTY_INFO=""
[ -n "$_TORVEL_TTY" ] && _TTY_INFO="\"_tty\":\"$(_torvel_json "$_TORVEL_TTY")\","
TERM_INFO="\"_term_app\":\"$(_torvel_json "${TERM_PROGRAM:-}")\",\"_iterm_session\":\"$(_torvel_json "${_ITERM_GUID:-}")\",${_TTY_INFO}\"_ppid\":$PPID"
PATCHED="${INPUT%\}},${TERM_INFO}}"
# -N half-closes after the event, so the app sees its end and can answer.
if echo "$INPUT" | grep -q '"PermissionRequest"'; then
  echo "$PATCHED" | nc -N -U -w 120 "$SOCK" 2>/dev/null || true
else
  echo "$PATCHED" | nc -N -U -w 2 "$SOCK" 2>/dev/null || true
fi)SCRIPT";
}

bool installHookScript(const InstallerHost& host) {
    const std::string path = hookScriptPath(host);
    // The user's own edit of the current version stays; a link is replaced, never written through.
    if (InstallerFiles::isRegularFileNotLink(path)) {
        const std::optional<std::string> installed = InstallerFiles::readText(path);
        if (installed && Text::contains(*installed, "# Torvel hook v" + std::to_string(hookScriptVersion))) return true;
    }
    return InstallerFiles::writeOwnFile(path, hookScript(), 0755);
}

bool installBridgeBinary(const InstallerHost& host) {
    const std::string target = bridgePath(host);
    // Without a bundled copy, one installed earlier still serves the entries.
    if (!host.bundledBridgePath || !InstallerFiles::exists(*host.bundledBridgePath)) return InstallerFiles::isExecutableFile(target);
    const std::optional<Bytes> bundled = FileContents::read(*host.bundledBridgePath);
    if (!bundled) return InstallerFiles::isExecutableFile(target);
    const std::optional<Bytes> installed = FileContents::read(target);
    if (installed && *installed == *bundled && InstallerFiles::isExecutableFile(target)) return true;
    InstallerFiles::createOwnDirectories(torvelDir(host));
    // A new name renamed over the old one: a bridge that runs right now keeps its own copy.
    const std::string temporary = target + ".tmp." + std::to_string(host.processId);
    InstallerFiles::removeItem(temporary);
    if (std::FILE* file = std::fopen(temporary.c_str(), "wb")) {
        const bool written = std::fwrite(bundled->data(), 1, bundled->size(), file) == bundled->size();
        const bool synced = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
        std::fclose(file);
        if (written && synced && ::chmod(temporary.c_str(), 0755) == 0 && std::rename(temporary.c_str(), target.c_str()) == 0) return true;
    }
    InstallerFiles::removeItem(temporary);
    return false;
}

} // namespace torvel::ConfigInstaller
