/*
 * Builds AppleScript source as text and runs none of it. The scripts look for the tab, session or
 * window that belongs to a card; where both are known, a tty is tried before a folder name in a
 * title. Values go between quotes through literal, which does not escape them: a parameter whose
 * name ends in "Escaped" must arrive escaped, while the other builders escape raw values
 * themselves. Escaping twice would double the backslashes again and make such a name miss its
 * match.
 */
#include "Torvel/Jump/Scripting/TerminalScripts.h"

#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Text/Text.h"

#include <filesystem>

namespace torvel::TerminalScripts {
namespace {

// Adds the quotes only; an unescaped quote in the text would end the literal early.
std::string literal(std::string_view escaped) { return "\"" + std::string(escaped) + "\""; }

// The step after a terminal's own block: System Events brings its process forward and
// un-minimises its windows; a refusal there is passed on, marked as System Events'.
std::string systemEventsStep(const std::string& process) {
    // The handler lets -1719 through too, since failureFor reads that number with the marker as a
    // question of Accessibility. The marker text must stay equal to systemEventsMarker. Other
    // errors end here, so a window that cannot be un-minimised does not fail the jump.
    return "try\n"
           "    tell application \"System Events\" to tell process " + literal(process) + "\n"
           "        set frontmost to true\n"
           "        repeat with w in (windows whose value of attribute \"AXMinimized\" is true)\n"
           "            set value of attribute \"AXMinimized\" of w to false\n"
           "        end repeat\n"
           "    end tell\n"
           "on error errMessage number errNumber\n"
           "    if errNumber is -1743 or errNumber is -25211 or errNumber is -1719 then "
           "error \"SYSTEM_EVENTS_REFUSED:\" & errMessage number errNumber\n"
           "end try\n";
}

// One pass over Terminal's tabs, while nothing was found and its value is not empty.
std::string terminalPass(const std::string& value, const std::string& test) {
    // `value` is the name of a script variable, which the caller's script sets beforehand along
    // with `found`. An empty value is skipped because a title "contains" the empty string, so the
    // first tab would match. The inner "try" passes over a tab that cannot be read. "exit repeat"
    // leaves only the tab loop, so `found` is tested again to leave the window loop.
    return "        if not found and " + value + " is not \"\" then\n"
           "            repeat with w in windows\n"
           "                try\n"
           "                    repeat with t in tabs of w\n"
           "                        try\n"
           "                            if " + test + " then\n"
           "                                if miniaturized of w then set miniaturized of w to false\n"
           "                                set selected tab of w to t\n"
           "                                set index of w to 1\n"
           "                                set found to true\n"
           "                                exit repeat\n"
           "                            end if\n"
           "                        end try\n"
           "                    end repeat\n"
           "                end try\n"
           "                if found then exit repeat\n"
           "            end repeat\n"
           "        end if\n";
}

std::string focusFirst(const std::string& list) {
    // `list` is the name of a script variable. The "return" ends the whole script, so a hit here
    // skips the later searches and the System Events step.
    return "        if (count of " + list + ") > 0 then\n"
           "            focus (item 1 of " + list + ")\n"
           "            activate\n"
           "            return\n"
           "        end if\n";
}

// iTerm2's chosen session: its window (which may refuse), its tab, itself; then the script stops.
std::string iTermSelection(const std::string& then) {
    // `then` is put in as whole script lines, each with its own line break, before the "return".
    // The lines rely on the caller's loop variables w, t and s.
    return "                        try\n"
           "                            select w\n"
           "                        end try\n"
           "                        select t\n"
           "                        select s\n" +
           then + "                        return\n";
}

} // namespace

// One pass over the input, so the backslash added before a quote is not doubled itself: a"b\c
// becomes a\"b\\c.
std::string appleScriptEscaped(std::string_view value) {
    std::string escaped;
    for (const char c : value) {
        if (c == '\\') escaped += "\\\\";
        else if (c == '"') escaped += "\\\"";
        else escaped += c;
    }
    return escaped;
}

// "/a//" becomes "/a", while "/" stays as it is, so the root folder does not turn into an empty
// path.
std::string stripTrailingSlashes(std::string text) {
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

std::string folderNameEscaped(const std::optional<std::string>& cwd) {
    // Callers take the empty result as "no folder": terminalPass skips its search and
    // iTermTtyOrCwdScript builds no script.
    if (!cwd || cwd->empty()) return {};
    return appleScriptEscaped(PathString::lastPathComponent(*cwd));
}

std::string terminalAppScript(const std::string& ttyEscaped, const std::string& dirEscaped) {
    // The timeout limits the wait for each reply from Terminal, not the whole script, and does not
    // cover the System Events step. The tty must match exactly, so it goes before the two title
    // searches, which accept any title holding the folder. The -1728 is raised outside any "try",
    // so a miss reaches the runner and stops the script before System Events brings Terminal
    // forward.
    return "with timeout of 5 seconds\n"
           "    tell application \"Terminal\"\n"
           "        set targetTTY to " + literal(ttyEscaped) + "\n"
           "        set targetDir to " + literal(dirEscaped) + "\n"
           "        set found to false\n" +
           terminalPass("targetTTY", "tty of t is targetTTY") +
           terminalPass("targetDir", "(name of t as text) contains targetDir") +
           terminalPass("targetDir", "(custom title of t as text) contains targetDir") +
           "        if not found then error \"No tab shows this session\" number -1728\n"
           "    end tell\n"
           "end timeout\n" +
           systemEventsStep("Terminal");
}

std::string iTermSessionScript(const std::string& sessionId) {
    // The outer "try" drops errors, apart from the permission errors that
    // preservingPermissionErrors raises again. A session that is not found ends the script without
    // an error, so the runner cannot tell it from a hit.
    return "try\n"
           "    tell application \"iTerm2\"\n"
           "        repeat with w in windows\n"
           "            if miniaturized of w then set miniaturized of w to false\n"
           "            repeat with t in tabs of w\n"
           "                repeat with s in sessions of t\n"
           "                    if unique ID of s is " + literal(appleScriptEscaped(sessionId)) + " then\n"
           "                        set miniaturized of w to false\n"
           + iTermSelection("") +
           "                    end if\n"
           "                end repeat\n"
           "            end repeat\n"
           "        end repeat\n"
           "    end tell\n"
           "end try\n";
}

std::string iTermTtyOrCwdScript(const std::optional<std::string>& tty, const std::optional<std::string>& cwd) {
    // Only one test is used: with a tty given, the folder is not tried, even when no session has
    // that tty.
    std::string test;
    if (tty && !tty->empty()) {
        // "ttys003" becomes "/dev/ttys003"; a value that already has the prefix is kept.
        const std::string device = tty->starts_with("/dev/") ? *tty : "/dev/" + *tty;
        test = "tty of s is " + literal(appleScriptEscaped(device));
    } else if (const std::string dir = folderNameEscaped(cwd); !dir.empty()) {
        test = "(name of s contains " + literal(dir) + ") or (path of s contains " + literal(dir) + ")";
    } else {
        // With neither sign there is nothing to look for, and the caller gets an empty text
        // instead of a script.
        return {};
    }
    // The test has its own "try", so a session whose name or path cannot be read counts as not
    // chosen and the search goes on. The selection stands outside it, so an error there ends the
    // search.
    return "try\n"
           "    tell application \"iTerm2\"\n"
           "        repeat with w in windows\n"
           "            repeat with t in tabs of w\n"
           "                repeat with s in sessions of t\n"
           "                    set chosen to false\n"
           "                    try\n"
           "                        if " + test + " then set chosen to true\n"
           "                    end try\n"
           "                    if chosen then\n"
           + iTermSelection("                        set index of w to 1\n") +
           "                    end if\n"
           "                end repeat\n"
           "            end repeat\n"
           "        end repeat\n"
           "    end tell\n"
           "end try\n";
}

GhosttyTarget ghosttyFolders(const std::string& cwd, const std::string& home) {
    GhosttyTarget target;
    target.firstFolder = stripTrailingSlashes(Text::trimmed(cwd));
    std::error_code error;
    // With an error code, canonical does not throw. It fails for a folder that does not exist, and
    // secondFolder then stays empty, which the script skips.
    const auto resolved = std::filesystem::canonical(target.firstFolder, error);
    if (!error) target.secondFolder = stripTrailingSlashes(resolved.string());
    target.folderName = PathString::lastPathComponent(target.firstFolder);
    const std::string homeFolder = stripTrailingSlashes(home);
    // With the home folder "/home/me", "/home/me/app" gives "~/app". The added slash keeps
    // "/home/meg" from counting as inside it. Elsewhere tildeFolder stays empty.
    if (!homeFolder.empty() && target.firstFolder == homeFolder) target.tildeFolder = "~";
    else if (!homeFolder.empty() && target.firstFolder.starts_with(homeFolder + "/"))
        target.tildeFolder = "~" + target.firstFolder.substr(homeFolder.size());
    return target;
}

std::string ghosttyScript(const GhosttyTarget& target) {
    // Escapes here, so the fields of the target must hold raw text.
    const auto value = [](const std::string& text) { return literal(appleScriptEscaped(text)); };
    // The tmux signs come first. The session's name is compared with a colon added, so "work" does
    // not match a title that starts with "workshop:".
    std::string script = "tell application \"Ghostty\"\n"
                         "    set allTerms to terminals\n"
                         "    set tmuxKey to " + value(target.tmuxKey) + "\n"
                         "    set tmuxSession to " + value(target.tmuxSession) + "\n"
                         "    if tmuxKey is not \"\" then\n"
                         "        set keyed to (every terminal whose name contains tmuxKey)\n" +
                         focusFirst("keyed") +
                         "    end if\n"
                         "    if tmuxSession is not \"\" then\n"
                         "        set sessioned to {}\n"
                         "        repeat with t in allTerms\n"
                         "            if (name of t as text) starts with (tmuxSession & \":\") then set end of sessioned to t\n"
                         "        end repeat\n" +
                         focusFirst("sessioned") +
                         "    end if\n";
    // Without a tty the query is left out. Its "try" lets an error from the query pass, so the
    // search goes on with the folders.
    if (target.tty) {
        script += "    set targetTTY to " + value(*target.tty) + "\n"
                  "    if targetTTY is not \"\" then\n"
                  "        try\n"
                  "            set byTTY to (every terminal whose tty is targetTTY)\n" +
                  focusFirst("byTTY") +
                  "        end try\n"
                  "    end if\n";
    }
    // An exact working directory goes before titles, which are read only when neither folder
    // matched. The second folder is asked for only when it differs from the first, as the same
    // query would find nothing again.
    script += "    set firstFolder to " + value(target.firstFolder) + "\n"
              "    set secondFolder to " + value(target.secondFolder) + "\n"
              "    set folderName to " + value(target.folderName) + "\n"
              "    set tildeFolder to " + value(target.tildeFolder) + "\n"
              "    set matches to {}\n"
              "    if firstFolder is not \"\" then set matches to (every terminal whose working directory is firstFolder)\n"
              "    if (count of matches) is 0 and secondFolder is not \"\" and secondFolder is not firstFolder then\n"
              "        set matches to (every terminal whose working directory is secondFolder)\n"
              "    end if\n"
              "    if (count of matches) is 0 then\n"
              "        repeat with t in allTerms\n"
              "            set termName to name of t as text\n"
              "            if (tildeFolder is not \"\" and termName contains tildeFolder) or "
              "(firstFolder is not \"\" and termName contains firstFolder) or "
              "(folderName is not \"\" and termName contains folderName) then set end of matches to t\n"
              "        end repeat\n"
              "    end if\n";
    // Several terminals can share a folder, so the first eight characters of the session id pick
    // among the matches; a shorter id is used whole.
    if (target.sessionId) {
        script += "    repeat with t in matches\n"
                  "        if (name of t as text) contains " + value(target.sessionId->substr(0, 8)) + " then\n"
                  "            focus t\n"
                  "            activate\n"
                  "            return\n"
                  "        end if\n"
                  "    end repeat\n";
    }
    // Next the source picks among the matches, then simply the first one is focused. With no match
    // Ghostty is still activated and no error is raised. Only these last fallbacks go on to the
    // System Events step.
    script += "    repeat with t in matches\n"
              "        if (name of t as text) contains " + value(target.source) + " then\n"
              "            focus t\n"
              "            activate\n"
              "            return\n"
              "        end if\n"
              "    end repeat\n"
              "    if (count of matches) > 0 then focus (item 1 of matches)\n"
              "    activate\n"
              "end tell\n" +
              systemEventsStep("Ghostty");
    return script;
}

std::string ideWindowScript(const std::string& processName, const std::string& dirEscaped) {
    // The process comes to the front before the search, so it does so even when no title fits. The
    // first fitting title is shorter than the starting 999999, and later ones must be strictly
    // shorter, so the first of two equal lengths is kept. For the folder "app", a window "app"
    // wins over "app - notes". A window whose name cannot be read is skipped, but a failed raise
    // is an error.
    return "tell application \"System Events\"\n"
           "    tell process " + literal(appleScriptEscaped(processName)) + "\n"
           "        set frontmost to true\n"
           "        set bestWindow to missing value\n"
           "        set bestLength to 999999\n"
           "        repeat with w in windows\n"
           "            try\n"
           "                set windowName to name of w as text\n"
           "                if windowName contains " + literal(dirEscaped) + " and (length of windowName) < bestLength then\n"
           "                    set bestWindow to w\n"
           "                    set bestLength to length of windowName\n"
           "                end if\n"
           "            end try\n"
           "        end repeat\n"
           "        if bestWindow is not missing value then perform action \"AXRaise\" of bestWindow\n"
           "    end tell\n"
           "end tell\n";
}

std::string terminalWindowScript(const std::string& processName, const std::string& dirEscaped) {
    // Stops at the first window that was raised; if raising fails, the "try" moves on to the next
    // one. Frontmost is not set here, unlike in ideWindowScript. Errors carry no marker, so
    // failureFor names System Events for a -1743 only when the target is systemEvents.
    return "tell application \"System Events\"\n"
           "    tell process " + literal(appleScriptEscaped(processName)) + "\n"
           "        repeat with w in windows\n"
           "            try\n"
           "                if name of w contains " + literal(dirEscaped) + " then\n"
           "                    perform action \"AXRaise\" of w\n"
           "                    return\n"
           "                end if\n"
           "            end try\n"
           "        end repeat\n"
           "    end tell\n"
           "end tell\n";
}

} // namespace torvel::TerminalScripts
