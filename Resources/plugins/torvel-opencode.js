// Torvel OpenCode plugin
// version: v7
// Reports this machine's OpenCode sessions to Skerrow over its hook socket, in the form the other
// agents' hooks use. A permission OpenCode asks for waits for the user's answer in Skerrow; when
// no answer comes, OpenCode asks on its own. Nothing here may ever break OpenCode: every failure
// is swallowed.
import fs from "node:fs";
import net from "node:net";

const SOCKET_PATH =
  process.env.TORVEL_SOCKET_PATH ?? `/tmp/torvel-${typeof process.getuid === "function" ? process.getuid() : 0}.sock`;
const SKIP = process.env.TORVEL_SKIP !== undefined;

const SOURCE = "opencode";
const SESSION_PREFIX = "opencode-";
const CONNECT_MS = 1000;
const PLAIN_REPLY_MS = 1000;
const ASK_REPLY_MS = 86400 * 1000;

const TOOL_NAMES = {
  bash: "Bash",
  read: "Read",
  write: "Write",
  edit: "Edit",
  patch: "Edit",
  multiedit: "Edit",
  grep: "Grep",
  glob: "Glob",
  list: "LS",
  task: "Task",
  webfetch: "WebFetch",
  websearch: "WebSearch",
  todowrite: "TodoWrite",
  todoread: "TodoRead",
};

function toolName(name) {
  if (typeof name !== "string" || !name) return undefined;
  return TOOL_NAMES[name] ?? name;
}

// OpenCode spells its arguments in camel case; the app reads the snake-case keys.
function toolInput(args) {
  if (!args || typeof args !== "object" || Array.isArray(args)) return undefined;
  const input = { ...args };
  if (typeof args.filePath === "string" && input.file_path === undefined) input.file_path = args.filePath;
  return input;
}

// The socket lives in the shared /tmp: one that someone else put there, or a link to one, must
// never see a payload.
function socketIsOurs() {
  try {
    const facts = fs.lstatSync(SOCKET_PATH);
    return facts.isSocket() && (typeof process.getuid !== "function" || facts.uid === process.getuid());
  } catch {
    return false;
  }
}

// One request per connection, ended by a half-close; the reply is read to the end of the stream.
// Resolves with the reply text, or "" on any failure.
function exchange(payload, replyMs) {
  return new Promise((resolve) => {
    if (SKIP || !socketIsOurs()) {
      resolve("");
      return;
    }
    const chunks = [];
    let settled = false;
    let timer;
    const connection = net.createConnection({ path: SOCKET_PATH });
    const finish = (received) => {
      if (settled) return;
      settled = true;
      clearTimeout(timer);
      connection.destroy();
      resolve(received ? Buffer.concat(chunks).toString("utf8") : "");
    };
    timer = setTimeout(() => finish(false), CONNECT_MS);
    timer.unref?.();
    connection.on("connect", () => {
      clearTimeout(timer);
      timer = setTimeout(() => finish(true), replyMs);
      timer.unref?.();
      connection.end(JSON.stringify(payload));
    });
    connection.on("data", (chunk) => chunks.push(chunk));
    connection.on("end", () => finish(true));
    connection.on("close", () => finish(true));
    connection.on("error", () => finish(false));
  });
}

function decisionOf(reply) {
  try {
    const behavior = JSON.parse(reply)?.hookSpecificOutput?.decision?.behavior;
    if (behavior === "allow" || behavior === "always") return "allow";
    if (behavior === "deny") return "deny";
  } catch {
    // Not JSON: no decision.
  }
  return undefined;
}

function textOf(parts) {
  if (!Array.isArray(parts)) return "";
  return parts
    .filter((part) => part && part.type === "text" && typeof part.text === "string" && !part.synthetic)
    .map((part) => part.text)
    .join("\n");
}

function errorText(error) {
  if (!error || typeof error !== "object") return undefined;
  const message = error.data?.message ?? error.message ?? error.name;
  return typeof message === "string" ? message : undefined;
}

export const TorvelPlugin = async ({ directory } = {}) => {
  const cwd = typeof directory === "string" && directory ? directory : process.cwd();
  // Sessions that a task tool starts belong to their parent's card.
  const parents = new Map();
  let plainQueue = Promise.resolve();

  const payloadFor = (eventName, sessionID, fields) => ({
    hook_event_name: eventName,
    session_id: SESSION_PREFIX + sessionID,
    cwd,
    _source: SOURCE,
    _ppid: process.pid,
    ...fields,
  });

  // Plain events go out one after the other, in the order they happened, without holding
  // OpenCode up.
  const report = (eventName, sessionID, fields = {}) => {
    if (typeof sessionID !== "string" || !sessionID || parents.has(sessionID)) return;
    const payload = payloadFor(eventName, sessionID, fields);
    plainQueue = plainQueue.then(() => exchange(payload, PLAIN_REPLY_MS)).catch(() => "");
  };

  const toolFields = (input, args) => {
    const fields = {};
    const name = toolName(input?.tool);
    if (name) fields.tool_name = name;
    const toolArgs = toolInput(args);
    if (toolArgs) fields.tool_input = toolArgs;
    if (typeof input?.callID === "string") fields.tool_use_id = input.callID;
    return fields;
  };

  return {
    event: async ({ event } = {}) => {
      try {
        const properties = event?.properties ?? {};
        switch (event?.type) {
          case "session.created": {
            const info = properties.info ?? {};
            if (typeof info.parentID === "string" && info.parentID) {
              parents.set(info.id, info.parentID);
              return;
            }
            report("SessionStart", info.id, typeof info.directory === "string" ? { cwd: info.directory } : {});
            return;
          }
          case "session.deleted":
            report("SessionEnd", properties.info?.id);
            return;
          case "session.idle":
            report("Stop", properties.sessionID);
            return;
          case "session.error": {
            const message = errorText(properties.error);
            report("Notification", properties.sessionID, message ? { message } : {});
            return;
          }
          default:
            return;
        }
      } catch {
        // Never disturb OpenCode.
      }
    },

    "chat.message": async (input, output) => {
      try {
        const prompt = textOf(output?.parts);
        report("UserPromptSubmit", input?.sessionID, prompt ? { prompt } : {});
      } catch {
        // Never disturb OpenCode.
      }
    },

    "tool.execute.before": async (input, output) => {
      try {
        report("PreToolUse", input?.sessionID, toolFields(input, output?.args));
      } catch {
        // Never disturb OpenCode.
      }
    },

    "tool.execute.after": async (input) => {
      try {
        report("PostToolUse", input?.sessionID, toolFields(input, undefined));
      } catch {
        // Never disturb OpenCode.
      }
    },

    "permission.ask": async (input, output) => {
      try {
        const own = input?.sessionID;
        if (typeof own !== "string" || !own) return;
        const sessionID = parents.get(own) ?? own;
        const fields = {};
        const name = toolName(input.type);
        if (name) fields.tool_name = name;
        const metadata = toolInput(input.metadata) ?? {};
        if (typeof input.title === "string") metadata.description = input.title;
        if (input.pattern !== undefined) metadata.pattern = input.pattern;
        fields.tool_input = metadata;
        if (typeof input.callID === "string") fields.tool_use_id = input.callID;
        const decision = decisionOf(await exchange(payloadFor("PermissionRequest", sessionID, fields), ASK_REPLY_MS));
        if (decision && output && typeof output === "object") output.status = decision;
      } catch {
        // OpenCode asks on its own.
      }
    },
  };
};
