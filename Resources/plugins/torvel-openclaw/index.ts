// Torvel OpenClaw plugin
// version: v5
// Reports OpenClaw's agent sessions to Skerrow over its hook socket, in the form the other
// agents' hooks use: each turn's prompt, the model it runs on, its tools, and its end with the
// reply. A shell command waits for the user's answer in Skerrow: it runs when they allow it or
// when Skerrow leaves the decision to the agent, and is blocked when they deny it or when Skerrow
// goes away while the command waits. Without a running Skerrow nothing waits.
// Nothing here may ever break OpenClaw: every failure is swallowed.
//
// The prompt, the reply and the turn's end come through OpenClaw's conversation hooks, which it
// gives a plugin only with plugins.entries.torvel.hooks.allowConversationAccess (the installer
// sets it). Older releases name some hooks differently; both names are listed, and a name a
// release does not know is only a warning there.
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
// A prompt or reply longer than this is cut, so that no request comes near the size the app
// refuses; the card shows far less.
const TEXT_LIMIT = 256 * 1024;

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

// Cut at a whole character: a lone half of a surrogate pair would not survive the JSON.
function capped(text) {
  if (typeof text !== "string" || text.length <= TEXT_LIMIT) return text;
  const end = /[\uD800-\uDBFF]/.test(text[TEXT_LIMIT - 1]) ? TEXT_LIMIT - 1 : TEXT_LIMIT;
  return text.slice(0, end);
}

function textOf(content) {
  if (typeof content === "string") return content;
  if (!Array.isArray(content)) return "";
  return content
    .filter((part) => part?.type === "text" && typeof part.text === "string")
    .map((part) => part.text)
    .join("\n");
}

// The last assistant message of the turn that ended: the messages after the last user message.
function lastAssistantOf(messages) {
  if (!Array.isArray(messages)) return undefined;
  for (let index = messages.length - 1; index >= 0; index--) {
    const message = messages[index];
    if (message?.role === "user") return undefined;
    if (message?.role === "assistant" && textOf(message.content).trim()) return message;
  }
  return undefined;
}

function register(api) {
  let plainQueue = Promise.resolve();
  // What the hooks that carry it tell about each session: the tool hooks carry neither the
  // workspace nor the model, and the reply may come before or after the turn's end.
  const sessions = new Map();

  const sessionIdOf = (event, ctx) =>
    `openclaw-${firstText(ctx?.sessionKey, ctx?.sessionId, event?.sessionKey, event?.sessionId) ?? `ppid-${process.pid}`}`;
  const stateOf = (event, ctx) => {
    const id = sessionIdOf(event, ctx);
    if (!sessions.has(id)) sessions.set(id, {});
    const state = sessions.get(id);
    state.cwd = firstText(ctx?.workspaceDir, event?.workspaceDir) ?? state.cwd;
    // The model a call of this turn went to wins over the one the run was set up with.
    state.calledModel = firstText(event?.model) ?? state.calledModel;
    state.runModel = firstText(ctx?.modelId) ?? state.runModel;
    return state;
  };

  const payloadFor = (eventName, event, ctx, fields) => {
    const state = stateOf(event, ctx);
    const model = state.calledModel ?? state.runModel;
    return {
      hook_event_name: eventName,
      session_id: sessionIdOf(event, ctx),
      cwd: state.cwd ?? process.cwd(),
      ...(model ? { model } : {}),
      _source: SOURCE,
      _ppid: process.pid,
      ...fields,
    };
  };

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

  // Several hooks of one turn carry its prompt; the first of them to come reports it. None of
  // them waits for the report: one is OpenClaw's gate of the run, which fails closed when slow,
  // and the turn's later events go out after it anyway.
  const reportPrompt = async (event, ctx) => {
    const state = stateOf(event, ctx);
    const run = firstText(ctx?.runId, event?.runId) ?? "";
    if (state.promptedRun === run) return undefined;
    state.promptedRun = run;
    state.reply = undefined;
    state.calledModel = undefined;
    void report("UserPromptSubmit", event, ctx, typeof event?.prompt === "string" ? { prompt: capped(event.prompt) } : {});
    return undefined;
  };

  const reportEnd = async (event, ctx) => {
    const state = stateOf(event, ctx);
    const last = lastAssistantOf(event?.messages);
    state.calledModel = firstText(last?.model) ?? state.calledModel;
    const reply = last ? textOf(last.content) : state.reply;
    state.promptedRun = undefined;
    state.reply = undefined;
    await report("Stop", event, ctx, reply ? { last_assistant_message: capped(reply) } : {});
  };

  const on = (name, handler, options) => {
    try {
      api.on(
        name,
        async (event, ctx) => {
          try {
            return await handler(event, ctx);
          } catch {
            return undefined;
          }
        },
        options,
      );
    } catch {
      // An OpenClaw without this hook: the others still report.
    }
  };

  on("session_start", async (event, ctx) => await report("SessionStart", event, ctx));
  on("session_end", async (event, ctx) => {
    await report("SessionEnd", event, ctx);
    sessions.delete(sessionIdOf(event, ctx));
  });
  on("before_agent_start", reportPrompt);
  on("agent_turn_prepare", reportPrompt);
  on("before_agent_run", reportPrompt);
  on("model_call_started", async (event, ctx) => void stateOf(event, ctx));
  on("llm_output", async (event, ctx) => {
    const state = stateOf(event, ctx);
    const texts = Array.isArray(event?.assistantTexts) ? event.assistantTexts.filter((text) => typeof text === "string") : [];
    if (texts.join("").trim()) state.reply = texts.join("\n");
  });
  on("agent_end", reportEnd);
  on("after_tool_call", async (event, ctx) => await report("PostToolUse", event, ctx, toolFields(event, ctx)));
  on(
    "before_tool_call",
    async (event, ctx) => {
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
    },
    // OpenClaw blocks a command whose hook has not answered within its own short limit; the
    // user's answer may take longer.
    { timeoutMs: ASK_REPLY_MS },
  );
}

export default {
  id: "torvel",
  name: "Skerrow",
  description: "Shows OpenClaw's sessions and shell commands in Skerrow.",
  register,
};
