/*
 * Times two steps in handling a hook event: parsing a payload of realistic size, and describing
 * the tool call of an event already parsed. Each benchmark parses its sample before the loop and
 * stops with an error if that fails, since a rejected payload would otherwise be timed as if it
 * were a parsed one.
 */
#include "TorvelCore/Session/HookEvent.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>

using namespace torvel;

namespace {

// A PreToolUse payload as the bridge forwards it: the agent's fields, an edit's input and the
// bridge's own terminal facts, about 2 KiB in all.
std::string preToolUsePayload() {
    std::string oldText;
    std::string newText;
    for (int line = 0; line < 12; ++line) {
        // The doubled backslash puts the two characters of a JSON escape into the text; a real
        // newline inside a JSON string would be invalid. The twelve lines come to 532 bytes here
        // and 748 in newText.
        oldText += "    let value" + std::to_string(line) + " = compute(input, offset: " + std::to_string(line) +
                   ")\\n";
        newText += "    let value" + std::to_string(line) + " = try compute(input, offset: " + std::to_string(line) +
                   ", strict: true)\\n";
    }
    // The pieces are joined without escaping, so the text spliced in must already be valid inside
    // a JSON string, with no bare quotes.
    return R"({"session_id":"3f2b9c1e-5a7d-4e21-9b0c-8d6f1a2e4c77",)"
           R"("transcript_path":"/home/dev/.agent/projects/-home-dev-work-app/3f2b9c1e-5a7d-4e21-9b0c-8d6f1a2e4c77.jsonl",)"
           R"("cwd":"/home/dev/work/app","permission_mode":"default","hook_event_name":"PreToolUse",)"
           R"("tool_name":"Edit","tool_use_id":"toolu_01HkYb7XvQm2Jz9Lr4TnWc8P",)"
           R"("tool_input":{"file_path":"/home/dev/work/app/Sources/Core/Pipeline/Stage.swift","old_string":")" +
           oldText + R"(","new_string":")" + newText +
           R"(","replace_all":false},)"
           R"("_source":"claude","_ppid":48211,"_tty":"/dev/pts/3","_term_app":"kitty",)"
           R"("_tmux":"/tmp/tmux-1000/default,2231,0","_tmux_pane":"%4","_kitty_window":"7",)"
           R"("_env":{"TERM":"xterm-kitty","COLORTERM":"truecolor","LANG":"en_GB.UTF-8"}})";
}

void parsePreToolUse(benchmark::State& state) {
    const std::string payload = preToolUsePayload();
    const std::optional<HookEvent> sample = HookEvent::make(payload);
    if (!sample || !sample->toolInput) {
        state.SkipWithError("the sample payload does not parse");
        return;
    }
    for (auto _ : state) {
        // The event lives for one iteration, so freeing it is timed along with the parse.
        std::optional<HookEvent> event = HookEvent::make(payload);
        benchmark::DoNotOptimize(event);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(payload.size()));
}
BENCHMARK(parsePreToolUse);

void describeShellCall(benchmark::State& state) {
    // Parsed once outside the loop, which leaves the description alone in the timing.
    const std::optional<HookEvent> event = HookEvent::make(
        R"({"hook_event_name":"PreToolUse","session_id":"s1","tool_name":"Bash","tool_input":)"
        R"({"command":"cd /home/dev/work/app && swift build -c release 2>&1 | tail -40",)"
        R"("description":"Build the app in release mode and show the last lines","timeout":600000}})");
    if (!event) {
        state.SkipWithError("the sample payload does not parse");
        return;
    }
    for (auto _ : state) {
        std::optional<std::string> description = event->toolDescription();
        benchmark::DoNotOptimize(description);
    }
}
BENCHMARK(describeShellCall);

} // namespace
