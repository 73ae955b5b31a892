/*
 * Pins down the texts and flags that a session snapshot derives for its card: terminal name, app
 * or IDE mode, model chips, subtitle, and the copying of the Codex bundle. Most tests run a table:
 * a row's inputs are set on a fresh snapshot with a fixed clock, and the derived value is compared
 * with the row's expectation. Many of the rules are ordered and the first match wins, so a number
 * of rows set two competing inputs on purpose. Those rows are what notices a reordering.
 */
#include "TorvelCore/Session/SessionSnapshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace torvel;

namespace {

const TimePoint base = timePointFromSecondsSince1970(1'700'000'000);
// Reads base at each call, so snapshots made with it don't depend on the real time. It relies on
// base being defined above it.
const TorvelClock fixedClock([] { return base; });

using Text = std::optional<std::string>;

// Calls setUp without checking that it holds a function, so a case that changes nothing must pass
// a do-nothing lambda; an empty std::function would throw std::bad_function_call.
SessionSnapshot snapshot(const std::function<void(SessionSnapshot&)>& setUp) {
    SessionSnapshot s(std::nullopt, fixedClock);
    setUp(s);
    return s;
}

} // namespace

// The rows fix this order: remote host, bundle identifier, Superset pane, program name, and
// nothing when none of them yields a name. A bundle that isn't recognised doesn't end the search;
// it passes on to the next source.
TEST(SessionDisplay, namesTheTerminalByItsFirstApplicableRule) {
    struct Case {
        std::string name;
        std::function<void(SessionSnapshot&)> setUp;
        Text terminal;
    };
    // Two rows guard the order of matches inside one source: "com.cmuxterm.warp" contains both
    // cmux and warp, and "WarpTerminal" both Warp and Terminal. A program that no rule knows comes
    // back untouched, including the trailing blank of "ghostty-nightly ".
    const std::vector<Case> cases{
        {"a remote host wins over everything",
         [](SessionSnapshot& s) {
             // The id makes the session remote; the name just supplies the text, trimmed of
             // blanks. The iTerm bundle set below is therefore not shown.
             s.remoteHostId = "h1";
             s.remoteHostName = " build-box ";
             s.termBundleId = "com.googlecode.iterm2";
         },
         "build-box"},
        {"a remote host without a name",
         [](SessionSnapshot& s) {
             // Still remote although the name is blank, so the fixed word "Remote" is shown and
             // the local program stays ignored.
             s.remoteHostId = "h1";
             s.remoteHostName = "  ";
             s.termApp = "iTerm.app";
         },
         "Remote"},
        {"a blank remote host id is not remote",
         [](SessionSnapshot& s) {
             // A blank id counts as no id, so the search goes on to the program.
             s.remoteHostId = " ";
             s.termApp = "iTerm.app";
         },
         "iTerm2"},
        {"an app of the bundle table", [](SessionSnapshot& s) { s.termBundleId = "com.openai.codex"; }, "Codex"},
        {"the table's own spelling", [](SessionSnapshot& s) { s.termBundleId = "com.tencent.codebuddy.cn"; },
         "CodyBuddyCN"},
        {"Ghostty by its exact identifier", [](SessionSnapshot& s) { s.termBundleId = "com.mitchellh.ghostty"; },
         "Ghostty"},
        {"a bundle identifier in mixed case", [](SessionSnapshot& s) { s.termBundleId = "com.microsoft.VSCode"; },
         "VS Code"},
        {"PyCharm", [](SessionSnapshot& s) { s.termBundleId = "com.jetbrains.pycharm"; }, "PyCharm"},
        {"IntelliJ", [](SessionSnapshot& s) { s.termBundleId = "com.jetbrains.intellij.ce"; }, "IDEA"},
        {"another JetBrains product", [](SessionSnapshot& s) { s.termBundleId = "com.jetbrains.fleet"; },
         "JetBrains"},
        {"cmux before warp", [](SessionSnapshot& s) { s.termBundleId = "com.cmuxterm.warp"; }, "cmux"},
        {"Zed", [](SessionSnapshot& s) { s.termBundleId = "dev.zed.Zed"; }, "Zed"},
        {"Xcode", [](SessionSnapshot& s) { s.termBundleId = "com.apple.dt.Xcode"; }, "Xcode"},
        {"Android Studio", [](SessionSnapshot& s) { s.termBundleId = "com.google.android.studio"; },
         "Android Studio"},
        {"an unknown bundle falls to the program",
         [](SessionSnapshot& s) {
             // Resembles Apple's Terminal but matches no bundle rule, so the name has to come from
             // the program below.
             s.termBundleId = "com.apple.Terminal.x";
             s.termApp = "Apple_Terminal";
         },
         "Terminal"},
        {"an unknown bundle with a Superset id",
         [](SessionSnapshot& s) {
             // The Superset pane is looked at after the bundle fails and before the program, which
             // is why iTerm.app loses here.
             s.termBundleId = "org.example.unknown";
             s.supersetPaneId = "";
             s.termApp = "iTerm.app";
         },
         "Superset"},
        {"no bundle and no program", [](SessionSnapshot&) {}, std::nullopt},
        {"an unknown bundle and no program", [](SessionSnapshot& s) { s.termBundleId = "org.example.unknown"; },
         std::nullopt},
        {"ghostty exactly", [](SessionSnapshot& s) { s.termApp = "ghostty"; }, "Ghostty"},
        {"a longer ghostty program is shown as it is", [](SessionSnapshot& s) { s.termApp = "ghostty-nightly "; },
         "ghostty-nightly "},
        {"iTerm", [](SessionSnapshot& s) { s.termApp = "iTerm.app"; }, "iTerm2"},
        {"WarpTerminal is Warp before Terminal", [](SessionSnapshot& s) { s.termApp = "WarpTerminal"; }, "Warp"},
        {"an unknown program unchanged", [](SessionSnapshot& s) { s.termApp = "Hyper"; }, "Hyper"},
    };
    for (const Case& c : cases) {
        // Adds the row's name to a failure message; the loop would otherwise report the same line
        // for each row.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(snapshot(c.setUp).terminalName(), c.terminal);
    }
}

TEST(SessionDisplay, tellsNativeAppSessionsFromIDETerminals) {
    struct Case {
        Text bundleId;
        std::string source;
        bool ideTerminal;
        bool nativeApp;
    };
    // The bundle alone doesn't decide. "com.openai.codex" with source codex is the native app, but
    // with source claude it counts as an IDE terminal, and "com.trae.app" splits the same way. No
    // row expects both flags, and a plain terminal or a missing bundle gives neither.
    const std::vector<Case> cases{
        {"com.openai.codex", "codex", false, true},
        {"com.openai.codex", "claude", true, false},
        {"com.anthropic.claudefordesktop", "claude", false, true},
        {"com.factory.app", "droid", false, true},
        {"com.microsoft.VSCode", "claude", true, false},
        {"com.exafunction.windsurf", "claude", true, false},
        {"com.exafunction.codeium", "claude", true, false},
        {"com.trae.app", "claude", true, false},
        {"com.trae.app", "trae", false, true},
        {"com.googlecode.iterm2", "claude", false, false},
        {std::nullopt, "codex", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bundleId.value_or("<none>") + " / " + c.source);
        const SessionSnapshot s = snapshot([&](SessionSnapshot& s) {
            s.termBundleId = c.bundleId;
            s.source = c.source;
        });
        EXPECT_EQ(s.isIDETerminal(), c.ideTerminal);
        EXPECT_EQ(s.isNativeAppMode(), c.nativeApp);
    }
}

TEST(SessionDisplay, shortensModelNames) {
    struct Case {
        Text model;
        Text shortName;
    };
    // A known family word wins wherever it stands and in either case: "models/gemini-2.5-pro"
    // gives "gemini", not "pro". Otherwise the last non-empty part between dashes is used, so
    // "gpt-5" gives "5" and "o3--" gives "o3". When that part is too long, the first 8 characters
    // of the whole name are taken: "gpt-5-extremelylong" becomes "gpt-5-ex".
    const std::vector<Case> cases{
        {std::nullopt, std::nullopt},
        {"claude-OPUS-4-1-20250805", "opus"},
        {"claude-sonnet-4-5", "sonnet"},
        {"haiku", "haiku"},
        {"models/gemini-2.5-pro", "gemini"},
        {"gpt-5-codex", "codex"},
        {"gpt-5", "5"},
        {"o3--", "o3"},
        {"gpt-5-extremelylong", "gpt-5-ex"},
        {"deepseekreasoner", "deepseek"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model.value_or("<none>"));
        EXPECT_EQ(snapshot([&](SessionSnapshot& s) { s.model = c.model; }).shortModelName(), c.shortName);
    }
}

// Spaces and tabs at the ends are trimmed but a newline is not, and both angle brackets belong to
// the match, so a bare "synthetic" counts as a real model name.
TEST(SessionDisplay, recognisesPlaceholderModelsAfterTrimmingBlanksOnly) {
    for (const auto& [model, placeholder] : std::vector<std::pair<std::string, bool>>{
             {"<synthetic>", true}, {"  <synthetic>\t", true}, {"<synthetic>\n", false}, {"synthetic", false},
             {"<synthetic", false}, {"", false}}) {
        EXPECT_EQ(SessionSnapshot::isPlaceholderModel(model), placeholder) << model;
    }
}

TEST(SessionDisplay, modelChipsDependOnTheKindOfCard) {
    struct Case {
        std::string source;
        bool auditDriven;
        Text model;
        Text chip;
        Text coworkChip;
        bool presenceChip;
    };
    // An ordinary card shows its model in the normal chip. A cowork card doesn't: when audit
    // driven it uses its own chip, and otherwise it shows the presence chip even though a model is
    // known.
    const std::vector<Case> cases{
        {"claude", false, "claude-opus-4", "opus", std::nullopt, false},
        {"claude", false, std::nullopt, std::nullopt, std::nullopt, false},
        {"cowork", true, "claude-sonnet-4", std::nullopt, "sonnet", false},
        {"cowork", true, std::nullopt, std::nullopt, std::nullopt, false},
        {"cowork", false, "claude-sonnet-4", std::nullopt, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source + (c.auditDriven ? " audit" : "") + " " + c.model.value_or("<none>"));
        const SessionSnapshot s = snapshot([&](SessionSnapshot& s) {
            s.source = c.source;
            s.coworkAuditDriven = c.auditDriven;
            s.model = c.model;
        });
        EXPECT_EQ(s.modelChipText(), c.chip);
        EXPECT_EQ(s.coworkModelChipText(), c.coworkChip);
        EXPECT_EQ(s.showsCoworkPresenceChip(), c.presenceChip);
        // Lies 500 seconds after the fixed clock's time, so it can't be mistaken for a start time
        // taken from that clock.
        const TimePoint shownSince = addingSeconds(base, 500);
        // A presence card counts from the session's start; other cards keep the reference the
        // caller passes in.
        EXPECT_EQ(s.cardClockReference(shownSince), c.presenceChip ? s.startTime : shownSince);
    }
    EXPECT_EQ(SessionSnapshot::coworkPresenceSubtitle, "active");
}

TEST(SessionDisplay, subtitleShowsTheLastTwoFoldersAndTheRemoteHost) {
    struct Case {
        Text cwd;
        Text remoteHostName;
        Text model;
        Text subtitle;
    };
    // Empty path parts are skipped, so "/home/me//alpha/" gives "me/alpha", while a path with
    // fewer than two folders is shown whole. A host that isn't blank is trimmed and put after the
    // folders, or stands alone without them. The model is the last resort, used when neither
    // folder nor host has anything to show.
    const std::vector<Case> cases{
        {"/", std::nullopt, std::nullopt, "/"},
        {"/srv", std::nullopt, std::nullopt, "/srv"},
        {"/home/me/code/alpha", std::nullopt, "opus", "code/alpha"},
        {"/home/me//alpha/", std::nullopt, std::nullopt, "me/alpha"},
        {"/home/me/code/alpha", " build-box ", std::nullopt, "code/alpha \u00B7 build-box"},
        {"/home/me/code/alpha", "  ", std::nullopt, "code/alpha"},
        {std::nullopt, " build-box ", "claude-opus-4", "build-box"},
        {std::nullopt, "  ", "claude-opus-4", "claude-opus-4"},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cwd.value_or("<none>"));
        const SessionSnapshot s = snapshot([&](SessionSnapshot& s) {
            s.cwd = c.cwd;
            s.remoteHostName = c.remoteHostName;
            s.model = c.model;
        });
        EXPECT_EQ(s.subtitle(), c.subtitle);
    }
}

// Adopting overwrites the receiver whatever it holds; inheriting acts when the receiver has no
// bundle. The bundle and its guess flag travel as a pair, because a flag left behind would
// describe a bundle that is gone.
TEST(SessionDisplay, codexAppBundleIsAdoptedWhateverItsValueOrInheritedOnlyWhenUnset) {
    const SessionSnapshot guessed = snapshot([](SessionSnapshot& s) {
        s.termBundleId = "com.openai.codex";
        s.codexAppBundleIsProcessGuess = true;
    });
    const SessionSnapshot bare = snapshot([](SessionSnapshot&) {});

    SessionSnapshot adopting = snapshot([](SessionSnapshot& s) { s.termBundleId = "com.googlecode.iterm2"; });
    adopting.adoptCodexAppBundle(guessed);
    EXPECT_EQ(adopting.termBundleId, "com.openai.codex");
    EXPECT_TRUE(adopting.codexAppBundleIsProcessGuess);
    // Adopting from a snapshot without a bundle clears the receiver, flag included; it isn't
    // skipped for having nothing to copy.
    adopting.adoptCodexAppBundle(bare);
    EXPECT_EQ(adopting.termBundleId, std::nullopt);
    EXPECT_FALSE(adopting.codexAppBundleIsProcessGuess);

    SessionSnapshot keeping = snapshot([](SessionSnapshot& s) { s.termBundleId = "com.googlecode.iterm2"; });
    keeping.inheritCodexAppBundleIfUnset(guessed);
    EXPECT_EQ(keeping.termBundleId, "com.googlecode.iterm2");
    // The flag must stay untouched too: the iTerm bundle that was kept didn't come from the
    // guessed snapshot.
    EXPECT_FALSE(keeping.codexAppBundleIsProcessGuess);
    SessionSnapshot inheriting = snapshot([](SessionSnapshot&) {});
    inheriting.inheritCodexAppBundleIfUnset(guessed);
    EXPECT_EQ(inheriting.termBundleId, "com.openai.codex");
    EXPECT_TRUE(inheriting.codexAppBundleIsProcessGuess);
}
