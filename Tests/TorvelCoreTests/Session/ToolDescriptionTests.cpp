/*
 * Checks the one-line text that a hook event gives for what a tool is doing. Each case is a
 * complete JSON payload that expectDescriptions parses into an event, whose description must match
 * exactly. The tests go through the families of tools in turn: shell commands, files and searches,
 * fetched addresses, subagents and unknown tools. The last one covers the fallback, which takes a
 * text from the payload itself when the tool input has nothing usable.
 */
#include "TorvelCore/Session/HookEvent.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace torvel;

namespace {

struct Case {
    const char* name;
    std::string payload;  // the whole hook payload
    // An empty optional means no description at all, which is not the same as an empty text: an
    // empty agent_type yields "".
    std::optional<std::string> description;
};

// A PreToolUse payload for `tool` with `input` (JSON text) and any extra top-level members.
std::string call(const std::string& tool, const std::string& input, const std::string& extra = "") {
    // The parts are joined as they are, without escaping, so input must be valid JSON and extra
    // must begin with a comma. For example, Bash with {"command":"ls"} ends in
    // "tool_name":"Bash","tool_input":{"command":"ls"}}.
    return R"({"hook_event_name":"PreToolUse","tool_name":")" + tool + R"(","tool_input":)" + input + extra + "}";
}

void expectDescriptions(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<HookEvent> event = HookEvent::make(c.payload);
        // A payload that does not parse ends this function, so the cases after it are not run;
        // this form of assertion needs a function that returns void.
        ASSERT_TRUE(event.has_value()) << c.payload;
        EXPECT_EQ(event->toolDescription(), c.description);
    }
}

// Exactly 100 characters, all ASCII, so substr cuts by bytes and by characters alike. The sequence
// does not repeat within its first 62, so a cut at 40 or 60 in the wrong place shows.
const std::string hundredCharacters =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyzAB";
// Longer than both limits used below, 40 and 60, so the cases that expect it whole prove that no
// cut was made.
const std::string eightyCharacters = hundredCharacters.substr(0, 80);

} // namespace

// A description and a command are joined by a "Command:" line unless the description already
// contains the trimmed command: "Run ls -la here" contains "ls -la" and stands alone. CommandLine
// goes before command, and the choice is made by presence, not by type: a CommandLine of 5 still
// hides command, leaving the description or, failing that, the payload's message.
TEST(ToolDescription, describesShellCommands) {
    expectDescriptions({
        {"description and a different command", call("Bash", R"({"description":"List files","command":"ls -la"})"),
         "List files\nCommand:\nls -la"},
        {"a description that shows the command",
         call("Bash", R"({"description":"Run ls -la here","command":" ls -la "})"), "Run ls -la here"},
        {"a description equal to the command", call("run_command", R"({"description":"make","command":"make"})"),
         "make"},
        {"command alone, trimmed, lines inside kept", call("Bash", R"({"command":"\n cd a\n make \n"})"),
         "cd a\n make"},
        {"a blank description counts as none", call("execute_command", R"({"description":" \n","command":"ls"})"),
         "ls"},
        {"description alone", call("Bash", R"({"description":" Build "})"), "Build"},
        {"CommandLine goes first", call("Bash", R"({"CommandLine":"git status","command":"ls"})"), "git status"},
        {"a non-text CommandLine hides command, description stays",
         call("Bash", R"({"CommandLine":5,"command":"ls","description":"List"})"), "List"},
        {"a non-text CommandLine hides command, then the fallback",
         call("Bash", R"({"CommandLine":5,"command":"ls"})", R"(,"message":"busy")"), "busy"},
        {"nothing usable falls back", call("Bash", R"({"command":"  "})"), std::nullopt},
        {"shell commands are never cut", call("Bash", R"({"command":")" + eightyCharacters + R"("})"),
         eightyCharacters},
    });
}

// Files are shown by the last part of their path, with a trailing slash ignored, so "/src/app/"
// gives "app". A start and an end line give "a.txt:10-20" and win over an offset; with a start
// line alone the offset 7 is shown. An offset of 7.0 counts as whole, while 7.5 and "7" are
// ignored. As with shell commands, a preferred key of the wrong type hides its substitute: a null
// SearchPath leaves just the pattern, even though path is set.
TEST(ToolDescription, namesFilesAndSearches) {
    expectDescriptions({
        {"read gives the file name", call("Read", R"({"file_path":"/src/app/main.cpp"})"), "main.cpp"},
        {"read with a line range",
         call("view_file", R"({"AbsolutePath":"/src/a.txt","StartLine":10,"EndLine":20,"offset":3})"), "a.txt:10-20"},
        {"read with a start line and an offset", call("Read", R"({"file_path":"/a/b.h","StartLine":4,"offset":7})"),
         "b.h:7"},
        {"a whole float is a whole number", call("Read", R"({"file_path":"/a/b.h","offset":7.0})"), "b.h:7"},
        {"an offset as text is no offset", call("Read", R"({"file_path":"/a/b.h","offset":"7"})"), "b.h"},
        {"a fractional offset is no offset", call("Read", R"({"file_path":"/a/b.h","offset":7.5})"), "b.h"},
        {"a path ending in a slash", call("read_file", R"({"file_path":"/src/app/"})"), "app"},
        {"a read without a path falls back despite a command",
         call("Read", R"({"command":"cat x"})", R"(,"message":" reading ")"), "reading"},
        {"a non-text AbsolutePath hides file_path", call("Read", R"({"AbsolutePath":1,"file_path":"/a/b"})"),
         std::nullopt},
        {"edit", call("Edit", R"({"file_path":"/a/b/c.swift"})"), "c.swift"},
        {"edit prefers TargetFile", call("replace_file_content", R"({"TargetFile":"/x/y.md","file_path":"/a/b"})"),
         "y.md"},
        {"write", call("write_to_file", R"({"TargetFile":"/x/notes.txt"})"), "notes.txt"},
        {"write without a path falls back", call("Write", R"({"content":"x"})", R"(,"agent_type":"")"), ""},
        {"grep in a folder", call("Grep", R"({"pattern":"TODO","path":"/work/src/"})"), "TODO in src"},
        {"grep without a path", call("Grep", R"({"pattern":"TODO"})"), "TODO"},
        {"grep prefers Query and SearchPath",
         call("grep_search", R"({"Query":"fn main","pattern":"x","SearchPath":"/a/lib","path":"/b"})"),
         "fn main in lib"},
        {"a non-text SearchPath hides path", call("search_files", R"({"pattern":"x","SearchPath":null,"path":"/b"})"),
         "x"},
        {"queries are never cut", call("Grep", R"({"pattern":")" + eightyCharacters + R"("})"), eightyCharacters},
        {"glob", call("Glob", R"({"pattern":"**/*.cpp"})"), "**/*.cpp"},
        {"web search", call("WebSearch", R"({"query":"  weather today "})"), "  weather today "},
        {"web search without a query falls back", call("WebSearch", R"({"q":"x"})"), std::nullopt},
    });
}

// An address that parses and has a host is reduced to that host, without user, port or the
// brackets of an address literal. Anything else, such as a missing scheme, a blank inside, a bad
// port or a bad escape, is shown as plain text and cut at 40 characters.
TEST(ToolDescription, showsTheHostOfAFetchedAddress) {
    // The opening words take 23 characters, so a cut at 40 falls 17 characters into the appended
    // text.
    const std::string longText = "not a url at all, just " + eightyCharacters;
    // The case with accents has 39 letters and two accented ones, 41 characters in all. The cut
    // keeps 40 of them, which is 41 bytes in UTF-8; a cut at 40 bytes would split the first
    // accented letter.
    expectDescriptions({
        {"https", call("WebFetch", R"({"url":"https://docs.example.com/guide?x=1#top"})"), "docs.example.com"},
        {"user and port", call("WebFetch", R"({"url":"http://me:pw@example.org:8080/"})"), "example.org"},
        {"host only", call("WebFetch", R"({"url":"https://example.org"})"), "example.org"},
        {"an address literal", call("WebFetch", R"({"url":"http://[::1]:3000/api"})"), "::1"},
        {"no scheme", call("WebFetch", R"({"url":"example.org/page"})"), "example.org/page"},
        {"no host", call("WebFetch", R"({"url":"file:///etc/hosts"})"), "file:///etc/hosts"},
        {"not an address", call("WebFetch", R"({"url":")" + longText + R"("})"), longText.substr(0, 40)},
        {"blanks inside", call("WebFetch", R"({"url":"https://exa mple.org/"})"), "https://exa mple.org/"},
        {"a bad port", call("WebFetch", R"({"url":"https://example.org:80x/"})"), "https://example.org:80x/"},
        {"a bad escape", call("WebFetch", R"({"url":"https://example.org/%zz"})"), "https://example.org/%zz"},
        {"cut by characters, not bytes",
         call("WebFetch", R"({"url":")" + std::string(39, 'a') + "\u00e9\u00e9\"}"), std::string(39, 'a').append("\u00e9")},
        {"no url falls back", call("WebFetch", R"({"href":"https://x.org"})"), std::nullopt},
    });
}

// A subagent's description is used unless it is empty, and blanks alone count as text; after it
// come the first 40 characters of the prompt. Tools without a rule of their own take the first
// usable text among file, pattern, command and prompt, skipping values of the wrong type instead
// of stopping at them. There a command is cut at 60 and a prompt at 40. The lower-case "bash"
// falls under this rule and gives "c", where "Bash" would join description and command.
TEST(ToolDescription, describesSubagentsTodosAndOtherTools) {
    expectDescriptions({
        {"task description", call("Task", R"({"description":"Explore the code","prompt":"long"})"),
         "Explore the code"},
        {"a blank description is kept", call("Agent", R"({"description":"  ","prompt":"long"})"), "  "},
        {"an empty description gives the prompt's start",
         call("Task", R"({"description":"","prompt":")" + hundredCharacters + R"("})"),
         hundredCharacters.substr(0, 40)},
        {"neither falls back", call("Task", R"({"description":""})", R"(,"agent_type":"Explore")"), "Explore"},
        {"todos", call("TodoWrite", R"({"todos":[]})"), std::string(HookEvent::todoWriteDescription)},
        {"an unknown tool's command is cut at 60",
         call("mcp__shell", R"({"command":")" + eightyCharacters + R"("})"), eightyCharacters.substr(0, 60)},
        {"generic rules go file, pattern, command, prompt",
         call("Other", R"({"prompt":"p","command":"c","pattern":"*.h","file_path":"/a/b.c"})"), "b.c"},
        {"generic pattern before command", call("Other", R"({"prompt":"p","command":"c","pattern":"*.h"})"), "*.h"},
        {"generic prompt is cut at 40", call("Other", R"({"prompt":")" + hundredCharacters + R"("})"),
         hundredCharacters.substr(0, 40)},
        {"generic skips non-text values", call("Other", R"({"file_path":1,"pattern":null,"command":"make"})"), "make"},
        {"tool names match case-sensitively", call("bash", R"({"description":"d","command":"c"})"), "c"},
        {"an input without a tool name takes the generic rule",
         R"({"hook_event_name":"PreToolUse","tool_input":{"file_path":"/x/y.z"}})", "y.z"},
    });
}

// Message-like keys are tried in a fixed order, first at the top level, then inside payload, then
// inside data, and blank or non-text values are passed over. With message 7, a blank text, summary
// "s" and content "c", the result is "s". These texts are trimmed, but agent_type, which comes
// after them, is taken as it stands, even when empty, and so keeps the prompt from being used. The
// prompt comes last and is cut at 40.
TEST(ToolDescription, fallsBackToThePayload) {
    expectDescriptions({
        {"a message, trimmed", R"({"hook_event_name":"Notification","message":"  Waiting for you \n"})",
         "Waiting for you"},
        {"keys in order, blanks skipped",
         R"({"hook_event_name":"X","content":"c","text":"  ","summary":"s","message":7})", "s"},
        {"a status inside payload", R"({"hook_event_name":"X","payload":{"status":" running "}})", "running"},
        {"top level before payload, payload before data",
         R"({"hook_event_name":"X","data":{"message":"d"},"payload":{"detail":"p"}})", "p"},
        {"agent type untrimmed", R"({"hook_event_name":"SubagentStart","agent_type":" Plan "})", " Plan "},
        {"an empty agent type still counts", R"({"hook_event_name":"X","agent_type":"","prompt":"p"})", ""},
        {"prompt cut at 40", R"({"hook_event_name":"UserPromptSubmit","prompt":")" + hundredCharacters + R"("})",
         hundredCharacters.substr(0, 40)},
        {"nothing usable", R"({"hook_event_name":"Stop","session_id":"s1","message":" "})", std::nullopt},
        {"an unusable input reaches the fallback too", call("Glob", R"({"pattern":3})", R"(,"summary":"sum")"),
         "sum"},
    });
}
