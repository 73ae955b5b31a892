#!/usr/bin/env python3
# Runs once per hook event of an agent on a remote host: hands the event to the app over the
# socket that the app's SSH connection forwards here, in the form the app's own bridge sends,
# and prints the app's answer where the agent waits for one.
#
# The agent must never break because of us: whatever goes wrong, nothing is printed and the
# exit status is 0.

import json
import os
import signal
import socket
import stat
import time

STANDARD_INPUT_SECONDS = 5
ONE_DAY_SECONDS = 86400
GEMINI_SOURCES = ("gemini", "google-antigravity")
GEMINI_ALLOW = b'{"decision":"allow"}'
GEMINI_DENY = b'{"decision":"deny"}'
# The app's body for a call it does not hold: an ask its agent dropped, or a Gemini call that
# Gemini's own policy runs without asking. Nothing is printed for it, in any agent's form.
NOT_HELD = b'{"_torvel_withdrawn":true}'

# The agents' own spellings of the events that decide whether an agent waits for an answer;
# every other name is sent as the agent wrote it.
CANONICAL_EVENT_NAMES = {
    "BeforeTool": "PreToolUse",
    "permission_request": "PermissionRequest",
    "afterAgentThought": "Notification",
    "errorOccurred": "Notification",
    "notification": "Notification",
    "beforeShellExecution": "PreToolUse",
    "beforeReadFile": "PreToolUse",
    "beforeMCPExecution": "PreToolUse",
    "preToolUse": "PreToolUse",
    "pre_tool_use": "PreToolUse",
    "pre_tool_call": "PreToolUse",
}


class Limits:
    """The time limits of one exchange, as the bridge keeps them."""

    def __init__(self, blocking, gemini_permission):
        self.pause = 0.25 if gemini_permission else 0
        self.connect = 3 if blocking else 1
        self.send = ONE_DAY_SECONDS if blocking else 1
        self.receive = (ONE_DAY_SECONDS - 60 if gemini_permission else ONE_DAY_SECONDS) if blocking else 1
        # Covers everything up to the half-close; a plain event's alarm also covers its reply.
        self.alarm = 8 if blocking else 4


def non_empty_string(value):
    if isinstance(value, str) and value.strip():
        return value.strip()
    return None


def fold_keys(payload):
    if "hook_event_name" not in payload:
        for key in ("hookEventName", "eventName", "event"):
            name = non_empty_string(payload.get(key))
            if name:
                payload["hook_event_name"] = name
                break
    if "session_id" not in payload:
        candidates = [payload.get("sessionId")]
        for container in ("payload", "data"):
            inner = payload.get(container)
            if isinstance(inner, dict):
                candidates.extend([inner.get("session_id"), inner.get("sessionId")])
        candidates.append(payload.get("conversationId"))
        for candidate in candidates:
            session = non_empty_string(candidate)
            if session:
                payload["session_id"] = session
                break
    if "transcript_path" not in payload:
        transcript = non_empty_string(payload.get("transcriptPath"))
        if transcript:
            payload["transcript_path"] = transcript


def socket_is_ours(path):
    # The default folder is the shared /tmp: a socket that someone else put there, or a link to
    # one, must never see a hook payload.
    try:
        facts = os.lstat(path)
    except (OSError, ValueError):
        return False
    return stat.S_ISSOCK(facts.st_mode) and facts.st_uid == os.getuid()


def read_standard_input():
    signal.alarm(STANDARD_INPUT_SECONDS)
    chunks = []
    while True:
        chunk = os.read(0, 65536)
        if not chunk:
            break
        chunks.append(chunk)
    signal.alarm(0)
    return b"".join(chunks)


def exchange(path, body, limits, blocking):
    if limits.pause:
        time.sleep(limits.pause)
    connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        connection.settimeout(limits.connect)
        connection.connect(path)
        connection.settimeout(limits.send)
        connection.sendall(body)
        # The half-close tells the app that the request is complete.
        connection.shutdown(socket.SHUT_WR)
        if blocking:
            # From here only the receive limit bounds the wait for the user's decision.
            signal.alarm(0)
        connection.settimeout(limits.receive)
        chunks = []
        while True:
            try:
                chunk = connection.recv(4096)
            except OSError:
                break
            if not chunk:
                break
            chunks.append(chunk)
        return b"".join(chunks)
    finally:
        connection.close()


def gemini_form(reply):
    try:
        parsed = json.loads(reply)
    except ValueError:
        parsed = None
    if isinstance(parsed, dict):
        output = parsed.get("hookSpecificOutput")
        decision = output.get("decision") if isinstance(output, dict) else None
        behavior = decision.get("behavior") if isinstance(decision, dict) else None
        allows = behavior in ("allow", "always")
    else:
        try:
            text = reply.decode("utf-8")
        except UnicodeDecodeError:
            text = ""
        allows = '"behavior":"allow"' in text or '"behavior":"always"' in text
    return GEMINI_ALLOW if allows else GEMINI_DENY


def write_standard_output(data):
    while data:
        written = os.write(1, data)
        data = data[written:]


def run():
    environment = os.environ
    if "TORVEL_SKIP" in environment:
        return
    path = environment.get("TORVEL_SOCKET_PATH")
    if path is None:
        path = "/tmp/torvel-%d.sock" % os.getuid()
    if not socket_is_ours(path):
        return

    raw = read_standard_input()
    if not raw:
        return
    payload = json.loads(raw)
    if not isinstance(payload, dict):
        return
    fold_keys(payload)

    source = environment.get("TORVEL_SOURCE") or None
    if source:
        payload["_source"] = source
    for key, variable in (("_remote_host_id", "TORVEL_REMOTE_HOST_ID"),
                          ("_remote_host_name", "TORVEL_REMOTE_HOST_NAME")):
        if variable in environment:
            payload[key] = environment[variable]
    parent = os.getppid()
    payload["_ppid"] = parent
    if "session_id" not in payload and source and source.strip():
        payload["session_id"] = source + "-ppid-" + str(parent)
    session = payload.get("session_id")
    if not isinstance(session, str) or not session:
        return

    event = payload.get("hook_event_name")
    event = event if isinstance(event, str) else ""
    canonical = CANONICAL_EVENT_NAMES.get(event, event)
    gemini = source in GEMINI_SOURCES
    is_permission = canonical == "PermissionRequest" or (gemini and canonical == "PreToolUse")
    is_question = (canonical == "Notification" or event == "afterAgentThought") and isinstance(
        payload.get("question"), str)
    blocking = is_permission or is_question
    # What the user typed into an elicitation never leaves the agent.
    if canonical == "ElicitationResult":
        payload.pop("content", None)

    limits = Limits(blocking, gemini and is_permission)
    signal.alarm(limits.alarm)
    if "cwd" not in payload:
        try:
            payload["cwd"] = os.getcwd()
        except OSError:
            pass
    # A path that is not UTF-8 is sent with replacement characters instead of losing the event.
    body = json.dumps(payload, ensure_ascii=False, separators=(",", ":")).encode("utf-8", "replace")
    reply = exchange(path, body, limits, blocking)

    if not blocking or reply == NOT_HELD:
        return
    if not reply:
        # For a Gemini-family agent no answer means no permission.
        if gemini and is_permission:
            write_standard_output(GEMINI_DENY)
        return
    write_standard_output(gemini_form(reply) if gemini else reply)


def main():
    signal.signal(signal.SIGALRM, lambda signum, frame: os._exit(0))
    try:
        run()
    except BaseException:
        pass
    os._exit(0)


if __name__ == "__main__":
    main()
