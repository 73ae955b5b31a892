/*
 * Checks the AppleScript text built to bring a terminal tab forward, the rewriting and sending of
 * that text through osascript, the mapping of its error numbers to a JumpFailure, and the choice
 * of a Warp tab digit. No AppleScript is executed: scripts are compared as strings, and a
 * recording runner returns whatever its answer callback supplies. The one piece of real outside
 * state is a temporary home folder holding a symlink. The marker that a generated script puts in
 * front of an error message is the same one that the failure mapping later looks for, so the two
 * must change together.
 */
#include "Torvel/Jump/Scripting/TerminalAutomation.h"
#include "Torvel/Jump/Scripting/TerminalScripts.h"
#include "Torvel/Jump/WarpKeys.h"

#include "Support/RecordingCommandRunner.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace torvel;
using torvel::TerminalAutomation::Target;
using torvel::testing::RecordingCommandRunner;

namespace {

const std::string kHandler = "on error errMessage number errNumber";
// Any other error number falls through this line, so a rewritten bare try block still swallows
// ordinary errors.
const std::string kReraise = "if errNumber is -1743 or errNumber is -25211 then error errMessage number errNumber";

// The search resumes one character after each hit, so overlapping matches count separately: "aa"
// occurs twice in "aaa".
int occurrences(const std::string& text, const std::string& piece) {
    int count = 0;
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
    return count;
}

// Stands for a command that ran to its end: the failure field is left at its default, unlike the
// executableNotFound answer further down.
CommandResult exited(int status, std::string standardError) {
    CommandResult result;
    result.executable = TerminalAutomation::osascriptPath;
    result.exitStatus = status;
    result.standardError = std::move(standardError);
    return result;
}

} // namespace

TEST(TerminalScripts, valuesAreEscapedBackslashesFirst) {
    // If quotes were escaped first, the backslash added before each quote would itself be doubled
    // and the string would end early.
    EXPECT_EQ(TerminalScripts::appleScriptEscaped(R"(a"b\c)"), R"(a\"b\\c)");
    // The two characters \" become four: the backslash is doubled, then the quote gains its own
    // backslash.
    EXPECT_EQ(TerminalScripts::appleScriptEscaped(R"(\")"), R"(\\\")");
    // Only the last path component reaches the script, already escaped by folderNameEscaped;
    // escaping it again would double the backslashes.
    const std::string script =
        TerminalScripts::terminalAppScript("/dev/ttys003", TerminalScripts::folderNameEscaped(R"(/home/u/my "odd\ dir)"));
    EXPECT_NE(script.find(R"(set targetDir to "my \"odd\\ dir")"), std::string::npos);
    EXPECT_NE(script.find("number -1728"), std::string::npos);
    EXPECT_NE(script.find("with timeout of 5 seconds"), std::string::npos);
    // Its passes: tty, then name, then custom title.
    EXPECT_LT(script.find("tty of t is targetTTY"), script.find("(name of t as text) contains targetDir"));
    EXPECT_LT(script.find("(name of t as text) contains targetDir"),
              script.find("(custom title of t as text) contains targetDir"));
    // The prefix lets failureFor tell a refusal by System Events from one by the terminal, since
    // both can carry the same number.
    EXPECT_NE(script.find(R"(error "SYSTEM_EVENTS_REFUSED:" & errMessage number errNumber)"), std::string::npos);

    const std::string ide = TerminalScripts::ideWindowScript(R"(Ed"it)", TerminalScripts::folderNameEscaped("/w/app"));
    EXPECT_NE(ide.find(R"(tell process "Ed\"it")"), std::string::npos);
    EXPECT_NE(ide.find("999999"), std::string::npos);
    EXPECT_EQ(TerminalScripts::terminalWindowScript("Hyper", "app").find("frontmost"), std::string::npos);
}

TEST(TerminalScripts, iTermIsMatchedByTtyWithItsDevicePrefixElseByFolder) {
    EXPECT_NE(TerminalScripts::iTermTtyOrCwdScript("ttys004", "/w/app").find(R"(tty of s is "/dev/ttys004")"),
              std::string::npos);
    // The opening quote in the searched text matters: it shows that a tty which already has the
    // /dev/ prefix does not get a second one.
    EXPECT_NE(TerminalScripts::iTermTtyOrCwdScript("/dev/ttys004", std::nullopt).find(R"("/dev/ttys004")"),
              std::string::npos);
    const std::string byFolder = TerminalScripts::iTermTtyOrCwdScript(std::nullopt, "/w/app");
    EXPECT_NE(byFolder.find(R"((name of s contains "app") or (path of s contains "app"))"), std::string::npos);
    // With neither a tty nor a folder there is nothing to match by, so the result is an empty
    // string and not a script.
    EXPECT_EQ(TerminalScripts::iTermTtyOrCwdScript(std::nullopt, std::nullopt), "");
    EXPECT_NE(TerminalScripts::iTermSessionScript(R"(w0t0p0:AB"C)").find(R"(is "w0t0p0:AB\"C")"), std::string::npos);
}

TEST(TerminalScripts, ghosttyFoldersAndScript) {
    torvel::testing::TemporaryFolder home("torvel-ghostty-home");
    std::filesystem::create_directories(home.path() + "/real/app");
    std::filesystem::create_directory_symlink(home.path() + "/real/app", home.path() + "/link");

    // The leading and trailing spaces and the final slash are dropped. The first folder keeps the
    // path through the link, while the second is the resolved one, and the name and tilde form
    // follow the first.
    const auto linked = TerminalScripts::ghosttyFolders(" " + home.path() + "/link/ ", home.path());
    EXPECT_EQ(linked.firstFolder, home.path() + "/link");
    // The expected value is made canonical too, because the temporary folder may itself lie behind
    // a symlink, as /tmp does on macOS.
    EXPECT_EQ(linked.secondFolder, std::filesystem::canonical(home.path() + "/real/app").string());
    EXPECT_EQ(linked.folderName, "link");
    EXPECT_EQ(linked.tildeFolder, "~/link");
    EXPECT_EQ(TerminalScripts::ghosttyFolders(home.path() + "/", home.path()).tildeFolder, "~");
    EXPECT_EQ(TerminalScripts::ghosttyFolders("/elsewhere", home.path()).tildeFolder, "");
    // The root is kept, as stripping its only slash would leave an empty path.
    EXPECT_EQ(TerminalScripts::stripTrailingSlashes("/"), "/");

    TerminalScripts::GhosttyTarget target = linked;
    target.tmuxKey = "main:1:vim";
    target.sessionId = "0b6c2f6e-5e44";
    target.source = "claude";
    const std::string script = TerminalScripts::ghosttyScript(target);
    EXPECT_NE(script.find(R"(set tmuxKey to "main:1:vim")"), std::string::npos);
    // The closing quote right after the eighth character shows that the session id is cut to its
    // first eight characters.
    EXPECT_NE(script.find(R"(contains "0b6c2f6e")"), std::string::npos);
    EXPECT_EQ(script.find("targetTTY"), std::string::npos);
    target.tty = "/dev/pts/3";
    EXPECT_NE(TerminalScripts::ghosttyScript(target).find(R"(set targetTTY to "/dev/pts/3")"), std::string::npos);
}

TEST(TerminalAutomation, bareTryBlocksReRaiseOnlyThePermissionErrors) {
    struct Case {
        const char* name;
        std::string script;
        // Zero also requires the rewritten text to equal the input exactly.
        int handlersAdded;
    };
    // The last four cases exercise the tracking of strings and comments. If the escaped quote
    // closed its string, the try after it would be taken for code and gain a handler; if the quote
    // in the comment opened a string, the real try below it would be missed.
    const std::vector<Case> cases{
        {"a handled block is left alone", "try\n  beep\non error\n  beep\nend try", 0},
        {"a bare block gets one", "tell app \"X\"\n  try\n    beep\n  end try\nend tell", 1},
        {"nested bare inside handled: only the inner", "try\n  try\n    beep\n  end try\non error m\nend try", 1},
        {"try inside a multi-line string is text", "set s to \"a\ntry\nend try\nb\"\nbeep", 0},
        {"-- inside a string starts no comment", "set s to \"--\ntry\nend try\"\nbeep", 0},
        {"an escaped quote keeps the string open", "set s to \"a\\\"\ntry\nend try\"", 0},
        {"a comment's quote opens no string", "beep -- say \"hi\ntry\n beep\nend try", 1},
    };
    for (const Case& c : cases) {
        const std::string rewritten = TerminalAutomation::preservingPermissionErrors(c.script);
        EXPECT_EQ(occurrences(rewritten, kReraise), c.handlersAdded) << c.name;
        if (c.handlersAdded == 0) {
            EXPECT_EQ(rewritten, c.script) << c.name;
        }
    }
    // The handler goes just before "end try" and copies its indentation, here one tab; the
    // re-raise line adds four spaces to that.
    EXPECT_EQ(TerminalAutomation::preservingPermissionErrors("tell app \"X\"\n\ttry\n\t\tbeep\n\tend try\nend tell"),
              "tell app \"X\"\n\ttry\n\t\tbeep\n\t" + kHandler + "\n\t    " + kReraise + "\n\tend try\nend tell");
}

TEST(TerminalAutomation, errorNumbersMapToTheRefusingProgram) {
    const std::string marked = "SYSTEM_EVENTS_REFUSED:Not authorised";
    struct Case {
        const char* name;
        std::int64_t number;
        Target target;
        std::string message;
        bool trusted;
        JumpFailure expected;
    };
    // For -1743 the marker outweighs the target, so a script aimed at Ghostty can still blame
    // System Events. For -25211 the target is named even when marked. -1719 means missing
    // Accessibility only when it comes from System Events, by target or by marker, and the process
    // is untrusted; otherwise it stays a plain scripting error.
    const std::vector<Case> cases{
        {"-1743 marked: System Events refused", -1743, Target::ghostty, marked, true,
         JumpFailure::automationDenied("System Events")},
        {"-1743 unmarked: the terminal refused", -1743, Target::ghostty, "Not authorised", true,
         JumpFailure::automationDenied("Ghostty")},
        {"-1743 to System Events", -1743, Target::systemEvents, "", true, JumpFailure::automationDenied("System Events")},
        {"-25211 is always Accessibility", -25211, Target::terminal, marked, true, JumpFailure::accessibilityDenied("Terminal")},
        {"-1719 to System Events, trusted", -1719, Target::systemEvents, "", true, JumpFailure::terminalScriptingError(-1719)},
        {"-1719 to System Events, untrusted", -1719, Target::systemEvents, "", false,
         JumpFailure::accessibilityDenied("System Events")},
        {"-1719 marked, untrusted", -1719, Target::terminal, marked, false, JumpFailure::accessibilityDenied("Terminal")},
        {"-1719 unmarked is the terminal's own", -1719, Target::iterm2, "", false, JumpFailure::terminalScriptingError(-1719)},
        {"a miss", -1728, Target::terminal, "", true, JumpFailure::terminalScriptingError(-1728)},
        {"another error, marked", -10000, Target::terminal, marked, true, JumpFailure::terminalScriptingError(-10000)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TerminalAutomation::failureFor(c.number, c.target, c.message, c.trusted), c.expected) << c.name;
}

TEST(TerminalAutomation, theRunnerSendsTheRewrittenScriptAndReadsItsErrors) {
    RecordingCommandRunner runner;
    runner.answer = [](const CommandRequest&) { return exited(0, ""); };
    // An empty optional means success.
    EXPECT_EQ(TerminalAutomation::runOsaScriptSync(runner, "try\n beep\nend try", Target::iterm2), std::nullopt);
    const auto sent = runner.recorded().front();
    EXPECT_EQ(sent.executable, "/usr/bin/osascript");
    ASSERT_EQ(sent.arguments.size(), 2u);
    EXPECT_EQ(sent.arguments[0], "-e");
    EXPECT_NE(sent.arguments[1].find(kReraise), std::string::npos);
    EXPECT_GT(sent.timeLimit, 0);

    // Exit status zero does not settle the outcome: the number in parentheses in the standard
    // error still makes the run a failure, and the marker picks System Events over the Ghostty
    // target.
    runner.answer = [](const CommandRequest&) {
        return exited(0, "execution error: SYSTEM_EVENTS_REFUSED:Not authorised to send Apple events (-1743)");
    };
    EXPECT_EQ(TerminalAutomation::runOsaScriptSync(runner, "beep", Target::ghostty),
              JumpFailure::automationDenied("System Events"));
    // A nonzero exit whose text holds no error number is still reported, with 0 as the number.
    runner.answer = [](const CommandRequest&) { return exited(1, "something odd"); };
    EXPECT_EQ(TerminalAutomation::runOsaScriptSync(runner, "beep", Target::terminal),
              JumpFailure::terminalScriptingError(0));
    // Here the command never started, so there is no script error to read and the missing helper
    // is reported by name.
    runner.answer = [](const CommandRequest&) {
        CommandResult result;
        result.failure = CommandFailure::executableNotFound;
        return result;
    };
    EXPECT_EQ(TerminalAutomation::runOsaScriptSync(runner, "beep", Target::terminal),
              JumpFailure::helperNotFound("osascript"));
}

TEST(WarpKeys, theTabDigitReachesTheFirstEightAndTheLast) {
    // The index counts from zero while the returned digit counts from one.
    const auto at = [](int index, int count, bool active = false) {
        WarpPaneMatch match;
        match.tabIndexInWindow = index;
        match.tabCountInWindow = count;
        match.isActiveTab = active;
        return WarpKeys::goToTabPosition(match);
    };
    EXPECT_EQ(at(0, 3), 1);
    EXPECT_EQ(at(7, 12), 8);
    // Index 8 of 9 tabs is the last one and gets digit 9; with 10 tabs the same index is neither
    // among the first eight nor last, so no digit reaches it.
    EXPECT_EQ(at(8, 9), 9);
    EXPECT_EQ(at(8, 10), std::nullopt);
    // Index 2 would give digit 3, but a tab that is already active needs no key press.
    EXPECT_EQ(at(2, 3, true), std::nullopt);
    EXPECT_EQ(WarpKeys::warpDigitKeyCodes[4], 0x17);
}
