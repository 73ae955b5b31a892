# Connects the agents installed on this host to the app: every agent that is present gets hook
# entries that run ~/.torvel/torvel-remote-hook.py, which hands the agent's events to the socket
# that the app's SSH connection forwards here. The installer puts the values home, host_id,
# host_name, socket_path and custom_clis in front of this text.
#
# The program runs again after every connection of the host, so every edit replaces our own
# entries of an earlier run and leaves a second run's files byte for byte as the first run's.

import json
import os
import pathlib
import re
import shlex
import shutil
import stat
import sys
import tempfile

HOOK_SCRIPT_MARKER = "torvel-remote-hook.py"
OPENCODE_PLUGIN_NAME = "torvel-opencode-remote.js"
OPENCODE_PLUGIN_MARKER = "/.torvel/" + OPENCODE_PLUGIN_NAME
OPENCODE_SCHEMA = "https://opencode.ai/config.json"

# (event, matchers, time-out in seconds); None is a group without matcher.
STANDARD_EVENTS = [
    ("UserPromptSubmit", [None], 60),
    ("PermissionRequest", ["*"], 86400),
    ("Notification", ["*"], 60),
    ("Stop", [None], 60),
    ("SessionStart", [None], 60),
    ("SessionEnd", [None], 60),
    ("PreCompact", ["auto", "manual"], 60),
]

CODEX_EVENTS = ["SessionStart", "UserPromptSubmit", "Stop"]

TRAECLI_EVENTS = [
    ("session_start", 5),
    ("session_end", 5),
    ("user_prompt_submit", 5),
    ("pre_tool_use", 5),
    ("post_tool_use", 5),
    ("post_tool_use_failure", 5),
    ("permission_request", 86400),
    ("notification", 86400),
    ("subagent_start", 5),
    ("subagent_stop", 5),
    ("stop", 5),
    ("pre_compact", 5),
    ("post_compact", 5),
]

HERMES_EVENTS = ["pre_tool_call", "post_tool_call", "on_session_start", "on_session_end", "subagent_stop"]
HERMES_TIMEOUT = 5

home = pathlib.Path(home)


# --- The hook command -------------------------------------------------------------------------

def shell_word(value):
    # The command runs through the agent's shell: every value is one single-quoted word, so no
    # host name can expand, substitute or end the command. A line break would split the command
    # (and the one-line YAML scalars that hold it), so control characters become spaces.
    return shlex.quote(re.sub(r"[\x00-\x1f\x7f]", " ", str(value)))


def command_for(source):
    return ("TORVEL_SOCKET_PATH=" + shell_word(socket_path)
            + " TORVEL_REMOTE_HOST_ID=" + shell_word(host_id)
            + " TORVEL_REMOTE_HOST_NAME=" + shell_word(host_name)
            + " TORVEL_SOURCE=" + shell_word(source)
            + " python3 ~/.torvel/" + HOOK_SCRIPT_MARKER)


def is_our_command(command):
    return isinstance(command, str) and HOOK_SCRIPT_MARKER in command


def handler(source, timeout):
    return {"type": "command", "command": command_for(source), "timeout": timeout}


def group(source, timeout, matcher=None):
    entry = {"hooks": [handler(source, timeout)]}
    if matcher is not None:
        entry["matcher"] = matcher
    return entry


def on_path(*programs):
    return any(program and shutil.which(program) for program in programs)


# --- Files ------------------------------------------------------------------------------------

def read_text(path):
    with open(path, "rb") as file:
        return file.read().decode("utf-8")


def write_text_atomic(path, text, private=True):
    # A linked file (dotfiles kept elsewhere) stays a link: the file it names is replaced.
    target = os.path.realpath(path)
    folder = os.path.dirname(target)
    os.makedirs(folder, exist_ok=True)
    try:
        mode = stat.S_IMODE(os.stat(target).st_mode)
    except FileNotFoundError:
        mode = 0o600 if private else 0o666 & ~current_umask()
    descriptor, temporary = tempfile.mkstemp(prefix="." + os.path.basename(target) + ".", suffix=".tmp",
                                             dir=folder)
    try:
        with os.fdopen(descriptor, "wb") as file:
            file.write(text.encode("utf-8", "surrogateescape"))
            file.flush()
            os.fchmod(file.fileno(), mode)
            os.fsync(file.fileno())
        os.replace(temporary, target)
    except BaseException:
        try:
            os.unlink(temporary)
        except OSError:
            pass
        raise


def current_umask():
    mask = os.umask(0)
    os.umask(mask)
    return mask


def strip_json_comments(text):
    result = []
    index = 0
    length = len(text)
    in_string = False
    while index < length:
        character = text[index]
        if in_string:
            result.append(character)
            if character == "\\" and index + 1 < length:
                result.append(text[index + 1])
                index += 2
                continue
            if character == '"':
                in_string = False
            index += 1
        elif character == '"':
            in_string = True
            result.append(character)
            index += 1
        elif text.startswith("//", index):
            end = text.find("\n", index)
            index = length if end < 0 else end
        elif text.startswith("/*", index):
            end = text.find("*/", index + 2)
            index = length if end < 0 else end + 2
        else:
            result.append(character)
            index += 1
    return "".join(result)


def parse_object(text):
    try:
        value = json.loads(strip_json_comments(text))
    except (ValueError, RecursionError):
        return None
    return value if isinstance(value, dict) else None


def ensure_config_object(path):
    if not os.path.lexists(path):
        return {}
    try:
        text = read_text(path)
    except (OSError, UnicodeDecodeError):
        return None
    if not text.strip():
        return {}
    return parse_object(text)


def ensure_jsonc_object(path):
    if not os.path.lexists(path):
        return {}
    try:
        text = read_text(path)
    except (OSError, UnicodeDecodeError):
        return None
    return parse_object(text)


def write_json(path, value, private=True):
    write_text_atomic(path, json.dumps(value, indent=2, sort_keys=True, ensure_ascii=True) + "\n", private)


# --- Our entries in a hook map ----------------------------------------------------------------

def entry_is_ours(entry):
    if not isinstance(entry, dict):
        return False
    commands = [entry.get("command"), entry.get("bash")]
    handlers = entry.get("hooks")
    if isinstance(handlers, list):
        commands.extend(item.get("command") for item in handlers if isinstance(item, dict))
    return any(is_our_command(command) for command in commands)


def remove_our_hooks(hooks, skip=()):
    for event in list(hooks):
        entries = hooks[event]
        if event in skip or not isinstance(entries, list):
            continue
        kept = [entry for entry in entries if not entry_is_ours(entry)]
        if kept:
            hooks[event] = kept
        elif len(entries) != len(kept):
            del hooks[event]


def append_our_hooks(hooks, event, entries):
    existing = hooks.get(event)
    hooks[event] = (existing if isinstance(existing, list) else []) + entries


def replace_our_hooks(hooks, event, entries):
    # Codex ties its trust of a hook to the hook's position, so ours stays where it was.
    existing = hooks.get(event)
    existing = existing if isinstance(existing, list) else []
    ours = [index for index, entry in enumerate(existing) if entry_is_ours(entry)]
    if not ours:
        hooks[event] = existing + entries
        return
    first = ours[0]
    kept = [entry for index, entry in enumerate(existing) if index not in ours]
    hooks[event] = kept[:first] + entries + kept[first:]


def hook_map(document, key):
    value = document.get(key)
    return dict(value) if isinstance(value, dict) else {}


# --- Claude, Qoder, CodeBuddy -----------------------------------------------------------------

def configure_standard(label, folder, programs, source):
    base = home / folder
    if not (base.exists() or on_path(*programs)):
        return label + " skipped"
    path = base / "settings.json"
    settings = ensure_config_object(path)
    if settings is None:
        return label + " config unreadable"
    hooks = hook_map(settings, "hooks")
    remove_our_hooks(hooks)
    for event, matchers, timeout in STANDARD_EVENTS:
        append_our_hooks(hooks, event, [group(source, timeout, matcher) for matcher in matchers])
    settings["hooks"] = hooks
    write_json(path, settings)
    return label + " ok"


# --- Codex ------------------------------------------------------------------------------------

def codex_home():
    value = os.environ.get("CODEX_HOME", "").strip()
    if not value:
        return home / ".codex"
    if value == "~" or value.startswith("~/"):
        return home / value[2:]
    return pathlib.Path(os.path.expanduser(value))


def configure_codex():
    base = codex_home()
    if not (base.exists() or on_path("codex")):
        return "Codex skipped"
    path = base / "hooks.json"
    document = ensure_config_object(path)
    if document is None:
        return "Codex config unreadable"
    hooks = hook_map(document, "hooks")
    remove_our_hooks(hooks, skip=CODEX_EVENTS)
    for event in CODEX_EVENTS:
        replace_our_hooks(hooks, event, [group("codex", 60)])
    document["hooks"] = hooks
    write_json(path, document, private=False)
    ensure_toml_codex_hooks(base / "config.toml")
    return "Codex ok"


TOML_TRUE_FLAG = re.compile(r"^\s*hooks\s*=\s*true\s*(#.*)?$")
TOML_FALSE_FLAG = re.compile(r"^\s*hooks\s*=\s*false\s*(#.*)?$")
TOML_LEGACY_FLAG = re.compile(r"^\s*codex_hooks\s*=\s*(true|false)\s*(#.*)?$")
# Any spelling of the key that a line edit cannot safely judge: quoted, dotted, inline.
TOML_ANY_HOOKS_KEY = re.compile(r"""(?:^|[\s.{,])["']?(?:codex_)?hooks["']?\s*[.=]""")
# A features table defined by keys instead of a header: a header of our own would redefine it.
TOML_FEATURES_KEY = re.compile(r"""^\s*["']?features["']?\s*[.=]""")


def toml_continued_lines(lines):
    """For each line, whether it begins inside a value opened on an earlier line."""
    continued = []
    depth = 0
    open_string = None
    for line in lines:
        continued.append(depth > 0 or open_string is not None)
        index = 0
        length = len(line)
        while index < length:
            if open_string:
                if open_string == '"""' and line[index] == "\\":
                    index += 2
                elif line.startswith(open_string, index):
                    index += 3
                    open_string = None
                else:
                    index += 1
                continue
            character = line[index]
            if character == "#":
                break
            if line.startswith('"""', index) or line.startswith("'''", index):
                open_string = line[index:index + 3]
                index += 3
            elif character == '"':
                index += 1
                while index < length and line[index] != '"':
                    index += 2 if line[index] == "\\" else 1
                index += 1
            elif character == "'":
                end = line.find("'", index + 1)
                index = length if end < 0 else end + 1
            else:
                if character in "[{":
                    depth += 1
                elif character in "]}":
                    depth = max(0, depth - 1)
                index += 1
    return continued


def toml_without_comment(line):
    quote = None
    index = 0
    while index < len(line):
        character = line[index]
        if quote:
            if character == "\\" and quote == '"':
                index += 1
            elif character == quote:
                quote = None
        elif character in "\"'":
            quote = character
        elif character == "#":
            return line[:index]
        index += 1
    return line


def toml_key_segment(segment):
    if len(segment) >= 2 and segment[0] == segment[-1] == '"':
        try:
            return json.loads(segment)
        except ValueError:
            return segment[1:-1]
    if len(segment) >= 2 and segment[0] == segment[-1] == "'":
        return segment[1:-1]
    return segment


def toml_table_name(line):
    """The segments of a table header, or None for an array of tables or a malformed header."""
    text = toml_without_comment(line).strip()
    if not (text.startswith("[") and text.endswith("]")) or text.startswith("[["):
        return None
    segments = []
    current = ""
    quote = None
    inner = text[1:-1]
    index = 0
    while index < len(inner):
        character = inner[index]
        if quote:
            if character == "\\" and quote == '"' and index + 1 < len(inner):
                current += inner[index:index + 2]
                index += 2
                continue
            if character == quote:
                quote = None
            current += character
        elif character in "\"'":
            quote = character
            current += character
        elif character == ".":
            segments.append(current.strip())
            current = ""
        else:
            current += character
        index += 1
    segments.append(current.strip())
    if quote or any(not segment for segment in segments):
        return None
    return [toml_key_segment(segment) for segment in segments]


def with_line_ending(text, original):
    return text + "\r" if original.endswith("\r") else text


def ensure_toml_codex_hooks(path):
    try:
        with open(path, "rb") as file:
            text = file.read().decode("utf-8", "surrogateescape")
    except FileNotFoundError:
        text = ""
    lines = text.split("\n")
    if lines[-1] == "":
        lines.pop()
    continued = toml_continued_lines(lines)

    features_header = None
    scopes = []
    scope = "unscoped"
    for index, line in enumerate(lines):
        if not continued[index] and line.strip().startswith("["):
            name = toml_table_name(line)
            if name == ["features"]:
                scope = "features"
                if features_header is None:
                    features_header = index
            else:
                scope = "unscoped" if name is None else "other"
            scopes.append("header")
        else:
            scopes.append(scope)

    editable = [index for index, scope in enumerate(scopes) if scope == "features" and not continued[index]]
    true_flags = [index for index in editable if TOML_TRUE_FLAG.match(lines[index])]
    false_flags = [index for index in editable if TOML_FALSE_FLAG.match(lines[index])]
    legacy_flags = [index for index in editable if TOML_LEGACY_FLAG.match(lines[index])]

    replaced = {}
    dropped = set()
    if legacy_flags:
        if not true_flags and not false_flags:
            replaced[legacy_flags[0]] = "hooks = true"
            dropped.update(legacy_flags[1:])
        else:
            dropped.update(legacy_flags)
    if false_flags and not true_flags:
        replaced[false_flags[0]] = "hooks = true"

    adds_flag = not (true_flags or false_flags or legacy_flags)
    if adds_flag:
        for index, scope in enumerate(scopes):
            # Lines inside a multi-line value are text, not keys.
            if scope not in ("features", "unscoped") or continued[index]:
                continue
            code = toml_without_comment(lines[index])
            if TOML_ANY_HOOKS_KEY.search(code):
                return
            if scope == "unscoped" and features_header is None and TOML_FEATURES_KEY.match(code):
                return
    elif not replaced and not dropped:
        return

    result = []
    for index, line in enumerate(lines):
        if index in dropped:
            continue
        result.append(with_line_ending(replaced[index], line) if index in replaced else line)
        if adds_flag and index == features_header:
            result.append("hooks = true")
    if adds_flag and features_header is None:
        if result and result[-1].strip():
            result.append("")
        result.extend(["[features]", "hooks = true"])
    write_text_atomic(path, "\n".join(result) + "\n")


# --- YAML line edits (Traecli, Hermes) --------------------------------------------------------

def indentation(line):
    return len(line) - len(line.lstrip(" "))


def is_top_level(line):
    return line != "" and not line[0].isspace()


def yaml_scalar(text):
    text = text.strip(" \t")
    if len(text) > 1 and text[0] == text[-1] == "'":
        return text[1:-1].replace("''", "'")
    if len(text) >= 2 and text[0] == text[-1] == '"':
        return text[1:-1].replace("\\\\", "\\").replace('\\"', '"')
    return text


def yaml_single_quoted(text):
    return "'" + text.replace("'", "''") + "'"


def yaml_empty_value(rest, empties):
    value = rest.split("#", 1)[0]
    return re.sub(r"\s+", "", value) in empties


def split_lines(text):
    lines = text.replace("\r\n", "\n").split("\n")
    if lines[-1] == "":
        lines.pop()
    return lines


def read_yaml_lines(path):
    """The file's lines; [] when it is missing; None when it cannot be read."""
    try:
        return split_lines(read_text(path))
    except FileNotFoundError:
        return []
    except (OSError, UnicodeDecodeError):
        return None


def first_top_level_hooks_line(lines):
    for index, line in enumerate(lines):
        if is_top_level(line) and line.startswith("hooks:"):
            return index
    return None


def ends_hooks_block(line):
    # A list written without indentation ("- type: command" at the margin) still belongs to
    # the hooks key above it.
    return (is_top_level(line) and not line.startswith("#") and ":" in line
            and not line.startswith("hooks:") and not line.startswith("-"))


def hooks_block_end(lines, start):
    end = start + 1
    while end < len(lines) and not ends_hooks_block(lines[end]):
        end += 1
    return end


def is_item_line(line):
    text = line.strip()
    return text.startswith("- type:") or text.startswith("- command:")


def item_ends_at(line, depth):
    # An item takes the deeper lines, and comments at its own indentation, that follow it.
    text = line.strip()
    if not text:
        return False
    own = indentation(line)
    return own < depth or (own == depth and not text.startswith("#"))


def starts_command_item(line):
    text = line.strip()
    prefix = "- type: command"
    return text == prefix or (text.startswith(prefix) and text[len(prefix)] in " \t#")


def item_command(item_lines, last):
    found = None
    for line in item_lines:
        text = line.strip()
        if text.startswith("- "):
            text = text[2:].lstrip()
        if text.startswith("command:"):
            found = yaml_scalar(text[len("command:"):])
            if not last:
                return found
    return found


def repair_item_indentation(lines, start, end):
    depths = [indentation(lines[index]) for index in range(start, end) if is_item_line(lines[index])]
    if not depths:
        return
    base = min(depths)
    index = start
    while index < end:
        depth = indentation(lines[index])
        if not (is_item_line(lines[index]) and depth > base):
            index += 1
            continue
        shift = depth - base
        while True:
            if lines[index].startswith(" " * shift):
                lines[index] = lines[index][shift:]
            index += 1
            if index >= end or item_ends_at(lines[index], depth):
                break


def remove_our_traecli_items(lines):
    result = []
    index = 0
    while index < len(lines):
        if not starts_command_item(lines[index]):
            result.append(lines[index])
            index += 1
            continue
        depth = indentation(lines[index])
        end = index + 1
        while end < len(lines) and not item_ends_at(lines[end], depth):
            end += 1
        item = lines[index:end]
        if is_our_command(item_command(item, last=True)):
            while result and indentation(result[-1]) == depth and result[-1].strip().startswith("#"):
                result.pop()
        else:
            result.extend(item)
        index = end
    while len(result) >= 2 and not result[-1].strip() and not result[-2].strip():
        result.pop()
    return result


def traecli_item(depth):
    pad = " " * depth
    timeout = max(seconds for _, seconds in TRAECLI_EVENTS)
    lines = [pad + "- type: command",
             pad + "  command: " + yaml_single_quoted(command_for("traecli")),
             pad + "  timeout: '" + str(timeout) + "s'",
             pad + "  matchers:"]
    lines.extend(pad + "    - event: " + event for event, _ in TRAECLI_EVENTS)
    return lines


def configure_traecli():
    base = home / ".trae"
    if not (base.exists() or on_path("traecli")):
        return "Traecli skipped"
    path = base / "traecli.yaml"
    lines = read_yaml_lines(path)
    if lines is None:
        return "Traecli read failed"
    start = first_top_level_hooks_line(lines)
    if start is not None:
        # A flow-style list, or any other value on the key's own line, is not ours to rewrite.
        if not yaml_empty_value(lines[start][len("hooks:"):], ("", "[]", "{}", "null", "~")):
            return "Traecli config unreadable"
        repair_item_indentation(lines, start + 1, hooks_block_end(lines, start))
    lines = remove_our_traecli_items(lines)
    start = first_top_level_hooks_line(lines)
    if start is not None:
        block = lines[start + 1:hooks_block_end(lines, start)]
        depths = [indentation(line) for line in block if is_item_line(line)]
        if not depths:
            depths = [indentation(line) for line in block if line.strip().startswith("- ")]
        if lines[start].split("#", 1)[0].strip() != "hooks:":
            lines[start] = "hooks:"
        lines[start + 1:start + 1] = traecli_item(min(depths) if depths else 2)
    else:
        while lines and not lines[-1].strip():
            lines.pop()
        if lines:
            lines.append("")
        lines.append("hooks:")
        lines.extend(traecli_item(2))
    write_text_atomic(path, "\n".join(lines) + "\n")
    return "Traecli ok"


HERMES_EVENT_LINE = re.compile(r"^([^\s#\-'\"][^:#]*?)\s*:\s*(?:\[\s*\]|\{\s*\}|null|~)?\s*(?:#.*)?$")


def reindented(item, depth):
    least = min(indentation(line) for line in item)
    if least < depth:
        return [" " * (depth - least) + line for line in item]
    return [line[least - depth:] for line in item]


def hermes_item():
    return ["    - command: " + yaml_single_quoted(command_for("hermes")),
            "      timeout: " + str(HERMES_TIMEOUT)]


def parse_hermes_hooks(lines, start):
    """The events of the hooks block with the items that are not ours, and where the block ends;
    None when the block holds lines this edit does not understand."""
    events = {}
    emptied = set()
    current = None
    index = start + 1
    while index < len(lines):
        line = lines[index]
        text = line.strip()
        if is_top_level(line) and not text.startswith("#") and ":" in line:
            break
        if not text or text.startswith("#"):
            index += 1
            continue
        depth = indentation(line)
        if text == "-" or text.startswith("- "):
            if current is None:
                return None
            item = [line]
            index += 1
            while index < len(lines) and (not lines[index].strip() or indentation(lines[index]) > depth):
                if lines[index].strip():
                    item.append(lines[index])
                index += 1
            if is_our_command(item_command(item, last=False)):
                emptied.add(current)
            else:
                events[current].append(reindented(item, 4))
            continue
        match = HERMES_EVENT_LINE.match(text)
        if depth < 1 or not match:
            return None
        current = match.group(1)
        events.setdefault(current, [])
        index += 1
    # An event that only held our item goes with it.
    for event in emptied:
        if not events[event]:
            del events[event]
    return events, index


def configure_hermes():
    base = home / ".hermes"
    if not (base.exists() or on_path("hermes")):
        return "Hermes skipped"
    path = base / "config.yaml"
    lines = read_yaml_lines(path)
    if lines is None:
        return "Hermes read failed"
    start = first_top_level_hooks_line(lines)
    if start is not None:
        if not yaml_empty_value(lines[start][len("hooks:"):], ("", "{}", "[]", "null", "~")):
            return "Hermes config unreadable"
        parsed = parse_hermes_hooks(lines, start)
        if parsed is None:
            return "Hermes config unreadable"
        events, end = parsed
        head, tail = lines[:start], lines[end:]
    else:
        events, head, tail = {}, list(lines), []
        while head and not head[-1].strip():
            head.pop()
    for event in HERMES_EVENTS:
        events.setdefault(event, [])
        events[event].insert(0, hermes_item())
    result = list(head)
    if result and result[-1].strip():
        result.append("")
    result.append("hooks:")
    for event, items in events.items():
        result.append("  " + event + ":")
        for item in items:
            result.extend(item)
    result.extend(tail)
    write_text_atomic(path, "\n".join(result) + "\n")
    return "Hermes ok"


# --- OpenCode ---------------------------------------------------------------------------------

def without_our_plugin(entries):
    return [entry for entry in entries if not (isinstance(entry, str) and OPENCODE_PLUGIN_MARKER in entry)]


def configure_opencode():
    base = home / ".config" / "opencode"
    if not (base.exists() or on_path("opencode")):
        return "OpenCode skipped"
    plugin = home / ".torvel" / OPENCODE_PLUGIN_NAME
    if not plugin.is_file():
        return "OpenCode plugin missing"
    target = base / "opencode.jsonc"
    if not target.exists():
        target = base / "opencode.json"
    config = ensure_jsonc_object(target)
    if config is None:
        return "OpenCode config unreadable"
    plugins = config.get("plugin")
    plugins = without_our_plugin(plugins if isinstance(plugins, list) else [])
    plugins.append("file://" + os.path.abspath(plugin))
    config["plugin"] = plugins
    config.setdefault("$schema", OPENCODE_SCHEMA)
    write_json(target, config)

    legacy = base / "config.json"
    if legacy.exists():
        old = ensure_jsonc_object(legacy)
        if old is not None and isinstance(old.get("plugin"), list):
            kept = without_our_plugin(old["plugin"])
            if len(kept) != len(old["plugin"]):
                if kept:
                    old["plugin"] = kept
                else:
                    del old["plugin"]
                write_json(legacy, old)
    return "OpenCode ok"


# --- Custom agents ----------------------------------------------------------------------------

def configure_custom(row):
    label = str(row.get("name", ""))
    source = str(row.get("source", ""))
    relative = str(row.get("config_path", ""))
    if relative.startswith("~/"):
        relative = relative[2:].lstrip("/")
    if not relative:
        return label + " skipped"
    path = home / relative
    if not path.parent.exists() and not on_path(source):
        return label + " skipped"
    document = ensure_config_object(path)
    if document is None:
        return label + " config unreadable"
    key = str(row.get("config_key", ""))
    hooks = hook_map(document, key)
    remove_our_hooks(hooks)
    matcher = "*" if row.get("format") == "claude" else None
    events = row.get("events")
    for event in events if isinstance(events, list) else []:
        if isinstance(event, (list, tuple)) and len(event) == 2:
            append_our_hooks(hooks, str(event[0]), [group(source, event[1], matcher)])
    document[key] = hooks
    write_json(path, document)
    return label + " ok"


def main():
    parts = [
        configure_standard("Claude", ".claude", ("claude",), "claude"),
        configure_standard("Qoder", ".qoder", ("qodercli", "qoder"), "qoder"),
        configure_hermes(),
        configure_codex(),
        configure_standard("CodeBuddy", ".codebuddy", ("codebuddy",), "codebuddy"),
        configure_traecli(),
        configure_opencode(),
    ]
    parts.extend(configure_custom(row) for row in custom_clis if isinstance(row, dict))
    # The installer reads the summary as UTF-8 whatever the host's locale.
    sys.stdout.buffer.write((" \u00b7 ".join(parts) + "\n").encode("utf-8"))
    sys.stdout.flush()


main()
