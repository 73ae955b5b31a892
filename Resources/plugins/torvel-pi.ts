// Torvel pi extension
// version: v7
// Reports this agent's sessions to Skerrow over its hook socket, in the form the other agents'
// hooks use. A shell command waits for the user's answer in Skerrow: it runs when they allow it
// or when Skerrow leaves the decision to the agent, and is blocked when they deny it or when
// Skerrow goes away while the command waits. Without a running Skerrow nothing waits. Nothing
// here may ever break the agent: every failure is swallowed.
//
// Written in the part of TypeScript that is also JavaScript, so that it loads either way.
import fs from "node:fs";
import net from "node:net";
import path from "node:path";

const SOCKET_PATH =
  process.env.TORVEL_SOCKET_PATH ?? `/tmp/torvel-${typeof process.getuid === "function" ? process.getuid() : 0}.sock`;
const SKIP = process.env.TORVEL_SKIP !== undefined;

const CONNECT_MS = 1000;
const PLAIN_REPLY_MS = 1000;
const ASK_REPLY_MS = 86400 * 1000;
// The app reads at most 10 MiB of one request; a reply this long, escaped, stays far below that.
const REPLY_LIMIT = 100000;

const TOOL_NAMES = { bash: "Bash", read: "Read", write: "Write", edit: "Edit", grep: "Grep", find: "Glob", ls: "LS" };

// The same file serves Pi and Oh My Pi; the folder it was installed in tells which.
function agentSource() {
  try {
    return String(import.meta.url).includes("/.omp/") ? "omp" : "pi";
  } catch {
    return "pi";
  }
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
// Resolves with whether the request was handed over and the reply text ("" on any failure).
function exchange(payload, replyMs) {
  return new Promise((resolve) => {
    if (SKIP || !socketIsOurs()) {
      resolve({ sent: false, reply: "" });
      return;
    }
    const chunks = [];
    let sent = false;
    let settled = false;
    let timer;
    const connection = net.createConnection({ path: SOCKET_PATH });
    const finish = (received) => {
      if (settled) return;
      settled = true;
      clearTimeout(timer);
      connection.destroy();
      resolve({ sent, reply: received ? Buffer.concat(chunks).toString("utf8") : "" });
    };
    timer = setTimeout(() => finish(false), CONNECT_MS);
    timer.unref?.();
    connection.on("connect", () => {
      clearTimeout(timer);
      timer = setTimeout(() => finish(true), replyMs);
      timer.unref?.();
      connection.end(JSON.stringify(payload), () => {
        sent = true;
      });
    });
    connection.on("data", (chunk) => chunks.push(chunk));
    connection.on("end", () => finish(true));
    connection.on("close", () => finish(true));
    connection.on("error", () => finish(false));
  });
}

function behaviorOf(reply) {
  try {
    const behavior = JSON.parse(reply)?.hookSpecificOutput?.decision?.behavior;
    if (behavior === "allow" || behavior === "always") return "allow";
    if (behavior === "deny") return "deny";
    return "agent";
  } catch {
    return undefined;
  }
}

// A reply cut to the limit, never inside a UTF-16 pair.
function capped(text) {
  if (text.length <= REPLY_LIMIT) return text;
  const last = text.charCodeAt(REPLY_LIMIT - 1);
  return text.slice(0, last >= 0xd800 && last <= 0xdbff ? REPLY_LIMIT - 1 : REPLY_LIMIT);
}

function modelOf(ctx) {
  try {
    const id = ctx?.model?.id;
    return typeof id === "string" && id ? id : undefined;
  } catch {
    return undefined;
  }
}

// What a turn's end tells the card: the text of the agent's last reply and the model that gave it
// (else the session's current one).
function turnEndFields(event, ctx) {
  const fields = {};
  const messages = Array.isArray(event?.messages) ? event.messages : [];
  for (let index = messages.length - 1; index >= 0; index -= 1) {
    const message = messages[index];
    if (message?.role !== "assistant") continue;
    const content = Array.isArray(message.content) ? message.content : [];
    const text = content
      .filter((part) => part?.type === "text" && typeof part.text === "string" && part.text.trim())
      .map((part) => part.text)
      .join("\n");
    if (!text) continue;
    fields.last_assistant_message = capped(text);
    if (typeof message.model === "string" && message.model) fields.model = message.model;
    break;
  }
  fields.model ??= modelOf(ctx);
  if (!fields.model) delete fields.model;
  return fields;
}

function sessionIdOf(ctx) {
  try {
    const manager = ctx?.sessionManager;
    const id = manager?.getSessionId?.();
    if (typeof id === "string" && id) return id;
    const file = manager?.getSessionFile?.();
    if (typeof file === "string" && file) return path.basename(file, path.extname(file));
  } catch {
    // Fall back to the process below.
  }
  return `ppid-${process.pid}`;
}

export default function torvelExtension(pi) {
  const source = agentSource();
  let plainQueue = Promise.resolve();

  const payloadFor = (eventName, ctx, fields) => ({
    hook_event_name: eventName,
    session_id: `${source}-${sessionIdOf(ctx)}`,
    cwd: typeof ctx?.cwd === "string" && ctx.cwd ? ctx.cwd : process.cwd(),
    _source: source,
    _ppid: process.pid,
    ...fields,
  });

  // Plain events go out one after the other, in the order they happened; the agent waits for
  // each at most for the short connect and reply limits, as it does for a hook.
  const report = (eventName, ctx, fields = {}) => {
    const payload = payloadFor(eventName, ctx, fields);
    plainQueue = plainQueue.then(() => exchange(payload, PLAIN_REPLY_MS)).catch(() => undefined);
    return plainQueue.then(() => undefined);
  };

  const toolFields = (event) => {
    const fields = {};
    if (typeof event?.toolName === "string" && event.toolName) {
      fields.tool_name = TOOL_NAMES[event.toolName] ?? event.toolName;
    }
    const input = event?.input;
    if (input && typeof input === "object" && !Array.isArray(input)) {
      fields.tool_input = { ...input };
      if (typeof input.path === "string" && fields.tool_input.file_path === undefined) fields.tool_input.file_path = input.path;
    }
    if (typeof event?.toolCallId === "string") fields.tool_use_id = event.toolCallId;
    return fields;
  };

  const on = (name, handler) => {
    try {
      pi.on(name, async (event, ctx) => {
        try {
          return await handler(event, ctx);
        } catch {
          return undefined;
        }
      });
    } catch {
      // An agent without this event: the others still report.
    }
  };

  const withModel = (ctx, fields = {}) => {
    const model = modelOf(ctx);
    return model ? { ...fields, model } : fields;
  };

  on("session_start", async (_event, ctx) => await report("SessionStart", ctx, withModel(ctx)));
  on("session_shutdown", async (_event, ctx) => await report("SessionEnd", ctx));
  on("before_agent_start", async (event, ctx) =>
    await report("UserPromptSubmit", ctx, withModel(ctx, typeof event?.prompt === "string" ? { prompt: event.prompt } : {})));
  on("agent_end", async (event, ctx) => await report("Stop", ctx, turnEndFields(event, ctx)));
  on("tool_result", async (event, ctx) => await report("PostToolUse", ctx, toolFields(event)));
  on("tool_call", async (event, ctx) => {
    const fields = toolFields(event);
    if (event?.toolName !== "bash") {
      await report("PreToolUse", ctx, fields);
      return undefined;
    }
    await plainQueue;
    const { sent, reply } = await exchange(payloadFor("PermissionRequest", ctx, fields), ASK_REPLY_MS);
    const behavior = behaviorOf(reply);
    if (behavior === "deny") return { block: true, reason: "Denied in Skerrow" };
    if (sent && behavior === undefined) return { block: true, reason: "Skerrow closed before the command was answered" };
    return undefined;
  });
}
