// Torvel OpenCode plugin
// version: v8
// Reports this machine's OpenCode sessions to Skerrow over its hook socket, in the form the other
// agents' hooks use. A permission OpenCode asks for waits in Skerrow beside OpenCode's own prompt:
// the answer given in Skerrow is handed to OpenCode, one given in OpenCode takes the ask back, and
// where Skerrow leaves the decision to OpenCode its prompt stays. Nothing here may ever break
// OpenCode: every failure is swallowed. The copy Skerrow installs on a host it reaches over SSH is
// this file with SOCKET_PATH and HOST_FIELDS filled in for that host.
import fs from "node:fs";
import net from "node:net";

const SOCKET_PATH =
  process.env.TORVEL_SOCKET_PATH ?? `/tmp/torvel-${typeof process.getuid === "function" ? process.getuid() : 0}.sock`;
const SKIP = process.env.TORVEL_SKIP !== undefined;
// Which remote host the sessions are on; empty on this machine.
const HOST_FIELDS = {};

const SOURCE = "opencode";
const SESSION_PREFIX = "opencode-";
const CONNECT_MS = 1000;
const PLAIN_REPLY_MS = 1000;
const ASK_REPLY_MS = 86400 * 1000;
// The app reads at most 10 MiB of one request; a reply this long, escaped, stays far below that.
const REPLY_LIMIT = 100000;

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
  const path = typeof args.filePath === "string" ? args.filePath : args.filepath;
  if (typeof path === "string" && input.file_path === undefined) input.file_path = path;
  return input;
}

// A reply cut to the limit, never inside a UTF-16 pair.
function capped(text) {
  if (text.length <= REPLY_LIMIT) return text;
  const last = text.charCodeAt(REPLY_LIMIT - 1);
  return text.slice(0, last >= 0xd800 && last <= 0xdbff ? REPLY_LIMIT - 1 : REPLY_LIMIT);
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
// Resolves with the reply text, or "" on any failure. `onOpen` is handed the way to give the
// exchange up, which closes the connection.
function exchange(payload, replyMs, onOpen) {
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
    onOpen?.(() => finish(false));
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

// The app's answer in OpenCode's words: "once", "always" (an allow that adds rules), "reject", or
// nothing when the app leaves the decision to OpenCode.
function replyOf(answer) {
  try {
    const decision = JSON.parse(answer)?.hookSpecificOutput?.decision;
    if (decision?.behavior === "deny") return "reject";
    if (decision?.behavior !== "allow") return undefined;
    const rules = decision.updatedPermissions ?? decision.permissionUpdates;
    return Array.isArray(rules) && rules.length > 0 ? "always" : "once";
  } catch {
    return undefined;
  }
}

// Today's OpenCode takes a plugin's answer through its server; the client a release hands its
// plugins has the newer call or the older one.
async function answerOpenCode(client, request, reply) {
  try {
    if (typeof client?.permission?.reply === "function") {
      await client.permission.reply({ requestID: request.id, reply });
    } else if (typeof client?.postSessionIdPermissionsPermissionId === "function") {
      await client.postSessionIdPermissionsPermissionId({
        path: { id: request.sessionID, permissionID: request.id },
        body: { response: reply },
      });
    }
  } catch {
    // OpenCode's own prompt stays.
  }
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

export const TorvelPlugin = async ({ directory, client } = {}) => {
  const cwd = typeof directory === "string" && directory ? directory : process.cwd();
  // Sessions that a task tool starts belong to their parent's card.
  const parents = new Map();
  // Per session, what its turn has said so far: the model and the text of its latest reply.
  const turns = new Map();
  // Permissions waiting in the app, by OpenCode's id: the answer to come and how to take it back.
  const held = new Map();
  let plainQueue = Promise.resolve();

  const turnOf = (sessionID) => {
    let turn = turns.get(sessionID);
    if (!turn) {
      turn = { model: undefined, assistantID: undefined, replyID: undefined, parts: new Map() };
      turns.set(sessionID, turn);
    }
    return turn;
  };

  const payloadFor = (eventName, sessionID, fields) => ({
    hook_event_name: eventName,
    session_id: SESSION_PREFIX + sessionID,
    cwd,
    _source: SOURCE,
    _ppid: process.pid,
    ...HOST_FIELDS,
    ...fields,
  });

  // Plain events go out one after the other, in the order they happened, without holding
  // OpenCode up.
  const report = (eventName, sessionID, fields = {}) => {
    if (typeof sessionID !== "string" || !sessionID || parents.has(sessionID)) return;
    const payload = payloadFor(eventName, sessionID, fields);
    plainQueue = plainQueue.then(() => exchange(payload, PLAIN_REPLY_MS)).catch(() => "");
  };

  // Asks the app once per permission, after the events before it; resolves with OpenCode's word
  // for the answer, or nothing.
  const hold = (request, fields) => {
    const known = held.get(request.id);
    if (known) return known.answer;
    const entry = { gone: false, close: () => {} };
    entry.giveUp = () => {
      entry.gone = true;
      entry.close();
    };
    const own = request.sessionID;
    const payload = payloadFor("PermissionRequest", parents.get(own) ?? own, fields);
    entry.answer = plainQueue
      .then(() => (entry.gone ? "" : exchange(payload, ASK_REPLY_MS, (close) => (entry.close = close))))
      .then(replyOf, () => undefined)
      .finally(() => held.delete(request.id));
    held.set(request.id, entry);
    return entry.answer;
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
            turns.delete(properties.info?.id);
            return;
          case "session.idle": {
            const turn = turns.get(properties.sessionID);
            const fields = {};
            const reply = turn ? [...turn.parts.values()].filter((text) => text.trim()).join("\n") : "";
            if (reply) fields.last_assistant_message = capped(reply);
            if (turn?.model) fields.model = turn.model;
            report("Stop", properties.sessionID, fields);
            return;
          }
          case "message.updated": {
            const info = properties.info ?? {};
            if (info.role !== "assistant" || typeof info.sessionID !== "string" || parents.has(info.sessionID)) return;
            const turn = turnOf(info.sessionID);
            turn.assistantID = info.id;
            if (typeof info.modelID === "string" && info.modelID) turn.model = info.modelID;
            return;
          }
          case "message.part.updated": {
            const part = properties.part ?? {};
            if (part.type !== "text" || typeof part.text !== "string" || part.synthetic || part.ignored) return;
            const turn = turns.get(part.sessionID);
            if (!turn || part.messageID !== turn.assistantID) return;
            if (turn.replyID !== part.messageID) {
              turn.replyID = part.messageID;
              turn.parts = new Map();
            }
            turn.parts.set(part.id, part.text);
            return;
          }
          case "permission.asked": {
            const request = properties;
            if (typeof request.id !== "string" || typeof request.sessionID !== "string") return;
            const fields = {};
            const name = toolName(request.permission);
            if (name) fields.tool_name = name;
            const input = toolInput(request.metadata) ?? {};
            if (Array.isArray(request.patterns) && request.patterns.length > 0) input.patterns = request.patterns;
            fields.tool_input = input;
            if (typeof request.tool?.callID === "string") fields.tool_use_id = request.tool.callID;
            // Not awaited: OpenCode's events wait for no answer.
            hold(request, fields).then((reply) => (reply ? answerOpenCode(client, request, reply) : undefined));
            return;
          }
          case "permission.replied":
            // Answered in OpenCode itself: the app's card lets go of it.
            held.get(properties.requestID)?.giveUp();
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
        const sessionID = input?.sessionID;
        const fields = {};
        const prompt = textOf(output?.parts);
        if (prompt) fields.prompt = prompt;
        const model = input?.model?.modelID ?? output?.message?.model?.modelID;
        if (typeof model === "string" && model) fields.model = model;
        if (typeof sessionID === "string" && sessionID && !parents.has(sessionID)) {
          const turn = turnOf(sessionID);
          turn.replyID = undefined;
          turn.parts = new Map();
          if (fields.model) turn.model = fields.model;
        }
        report("UserPromptSubmit", sessionID, fields);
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

    // Older releases ask their plugins through this hook instead of the event.
    "permission.ask": async (input, output) => {
      try {
        const own = input?.sessionID;
        if (typeof own !== "string" || !own) return;
        const fields = {};
        const name = toolName(input.type);
        if (name) fields.tool_name = name;
        const metadata = toolInput(input.metadata) ?? {};
        if (typeof input.title === "string") metadata.description = input.title;
        if (input.pattern !== undefined) metadata.pattern = input.pattern;
        fields.tool_input = metadata;
        if (typeof input.callID === "string") fields.tool_use_id = input.callID;
        const id = typeof input.id === "string" && input.id ? input.id : `ask-${own}-${input.callID ?? ""}`;
        const reply = await hold({ id, sessionID: own }, fields);
        if (reply && output && typeof output === "object") output.status = reply === "reject" ? "deny" : "allow";
      } catch {
        // OpenCode asks on its own.
      }
    },
  };
};
