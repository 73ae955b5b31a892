// Torvel OpenClaw plugin
// version: v4
// Reports OpenClaw's agent sessions to Skerrow over its hook socket, in the form the other
// agents' hooks use. A shell command waits for the user's answer in Skerrow: it runs when they
// allow it or when Skerrow leaves the decision to the agent, and is blocked when they deny it or
// when Skerrow goes away while the command waits. Without a running Skerrow nothing waits.
// Nothing here may ever break OpenClaw: every failure is swallowed.
//
// Written in the part of TypeScript that is also JavaScript, so that it loads either way.
import fs from "node:fs";
import net from "node:net";

const SOCKET_PATH =
  process.env.TORVEL_SOCKET_PATH ?? `/tmp/torvel-${typeof process.getuid === "function" ? process.getuid() : 0}.sock`;
const SKIP = process.env.TORVEL_SKIP !== undefined;

const SOURCE = "openclaw";
const CONNECT_MS = 1000;
const PLAIN_REPLY_MS = 1000;
const ASK_REPLY_MS = 86400 * 1000;

const TOOL_NAMES = { exec: "Bash", bash: "Bash", read: "Read", write: "Write", edit: "Edit", apply_patch: "Edit" };
const SHELL_TOOLS = new Set(["exec", "bash"]);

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

function firstText(...values) {
  for (const value of values) if (typeof value === "string" && value) return value;
  return undefined;
}

function register(api) {
  let plainQueue = Promise.resolve();

  const payloadFor = (eventName, event, ctx, fields) => ({
    hook_event_name: eventName,
    session_id: `openclaw-${firstText(ctx?.sessionKey, ctx?.sessionId, event?.sessionKey, event?.sessionId) ?? `ppid-${process.pid}`}`,
    cwd: firstText(ctx?.workspaceDir, event?.workspaceDir) ?? process.cwd(),
    _source: SOURCE,
    _ppid: process.pid,
    ...fields,
  });

  // Plain events go out one after the other, in the order they happened; OpenClaw waits for
  // each at most for the short connect and reply limits, as it does for a hook.
  const report = (eventName, event, ctx, fields = {}) => {
    const payload = payloadFor(eventName, event, ctx, fields);
    plainQueue = plainQueue.then(() => exchange(payload, PLAIN_REPLY_MS)).catch(() => undefined);
    return plainQueue.then(() => undefined);
  };

  const toolFields = (event, ctx) => {
    const fields = {};
    const name = firstText(event?.toolName, ctx?.toolName);
    if (name) fields.tool_name = TOOL_NAMES[name] ?? name;
    const params = event?.params;
    if (params && typeof params === "object" && !Array.isArray(params)) fields.tool_input = { ...params };
    if (typeof event?.toolCallId === "string") fields.tool_use_id = event.toolCallId;
    return fields;
  };

  const on = (name, handler) => {
    try {
      api.on(name, async (event, ctx) => {
        try {
          return await handler(event, ctx);
        } catch {
          return undefined;
        }
      });
    } catch {
      // An OpenClaw without this hook: the others still report.
    }
  };

  on("session_start", async (event, ctx) => await report("SessionStart", event, ctx));
  on("session_end", async (event, ctx) => await report("SessionEnd", event, ctx));
  on("before_agent_start", async (event, ctx) =>
    await report("UserPromptSubmit", event, ctx, typeof event?.prompt === "string" ? { prompt: event.prompt } : {}));
  on("agent_end", async (event, ctx) => await report("Stop", event, ctx));
  on("after_tool_call", async (event, ctx) => await report("PostToolUse", event, ctx, toolFields(event, ctx)));
  on("before_tool_call", async (event, ctx) => {
    const fields = toolFields(event, ctx);
    if (!SHELL_TOOLS.has(firstText(event?.toolName, ctx?.toolName) ?? "")) {
      await report("PreToolUse", event, ctx, fields);
      return undefined;
    }
    await plainQueue;
    const { sent, reply } = await exchange(payloadFor("PermissionRequest", event, ctx, fields), ASK_REPLY_MS);
    const behavior = behaviorOf(reply);
    if (behavior === "deny") return { block: true, blockReason: "Denied in Skerrow" };
    if (sent && behavior === undefined) return { block: true, blockReason: "Skerrow closed before the command was answered" };
    return undefined;
  });
}

export default {
  id: "torvel",
  name: "Skerrow",
  description: "Shows OpenClaw's sessions and shell commands in Skerrow.",
  register,
};
