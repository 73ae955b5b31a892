/*
 * Pins the exact sentences shown for jump failures, the System Settings link offered with some of
 * them, and how an outcome carries both. A test case builds a JumpFailure, asks it for its
 * sentence or link, then wraps it with JumpOutcome::failed and expects the wrapper to give the
 * same answer. Outcomes that hold no failure must answer nullopt instead. The last checks cover
 * equality, which has to look at the values inside an outcome and not just its kind.
 */
#include "TorvelCore/Jump/JumpOutcome.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace torvel;

TEST(JumpOutcome, wordsFailuresExactlyAndLinksTheirSettingsPage) {
    // Shared by two rows of the link table below, because a denied automation permission and
    // AppleScript error -1743 must lead to the same settings page.
    const std::string automation =
        "x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?Privacy_Automation";
    struct Case {
        JumpFailure failure;
        std::string sentence;
        std::optional<std::string> link;
    };
    // Sentences are compared character by character, so any rewording has to be made here too.
    // Only the last part of the folder path is shown ("/Users/a/proj" gives "proj"), and an empty
    // path drops the folder clause. Error 0 is worded as no reason given, -1728 has its own
    // sentence, and -2741 takes the general one with its number. "KiTTY" still selects the kitty
    // advice, spelled in lower case.
    const std::vector<Case> cases = {
        {JumpFailure::paneHeldElsewhere("p2", "/Users/a/proj"),
         "Pane p2 is held by another session, in the folder proj. Resume this session from its own folder to jump to it.",
         std::nullopt},
        {JumpFailure::paneHeldElsewhere("p2", ""),
         "Pane p2 is held by another session. Resume this session from its own folder to jump to it.", std::nullopt},
        {JumpFailure::multiplexerUnreachable("herdr timeout"),
         "Could not reach the multiplexer (herdr timeout). It may have exited, or it stopped responding.", std::nullopt},
        {JumpFailure::paneNotFound("p2"),
         "The multiplexer no longer tracks this session (last known pane p2). The pane was closed, or the agent exited.",
         std::nullopt},
        {JumpFailure::terminalScriptingError(-2741), "The terminal rejected the command (AppleScript error -2741).",
         std::nullopt},
        {JumpFailure::terminalScriptingError(0), "The terminal rejected the command and gave no reason.", std::nullopt},
        {JumpFailure::terminalScriptingError(-1728),
         "The terminal has no window or tab matching this session (AppleScript error -1728).", std::nullopt},
        {JumpFailure::remoteControlDisabled("WezTerm"),
         "WezTerm is refusing remote control. Turn on its remote control option in its configuration, then restart it.",
         std::nullopt},
        {JumpFailure::remoteControlDisabled("KiTTY"),
         "kitty is refusing remote control. Set allow_remote_control yes in kitty.conf, then restart kitty.", std::nullopt},
        {JumpFailure::codexPaneUnproven(true), "Couldn't jump to this chat. Find it in herdr.", std::nullopt},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(testCase.failure.userMessage(), testCase.sentence) << testCase.failure.description();
        EXPECT_EQ(testCase.failure.settingsDeepLink(), testCase.link) << testCase.failure.description();
        const JumpOutcome outcome = JumpOutcome::failed(testCase.failure);
        EXPECT_TRUE(outcome.isFailure());
        EXPECT_EQ(outcome.failure(), testCase.failure);
        EXPECT_EQ(outcome.userMessage(), testCase.sentence);
    }

    struct LinkCase {
        JumpFailure failure;
        std::optional<std::string> link;
    };
    // The same kind of failure can differ in its link: a scripting error has one for -1743 but
    // none for -2741, 0 or -1728 above, and spaceSwitchBlocked loses its link when its flag is
    // true.
    const std::vector<LinkCase> links = {
        {JumpFailure::automationDenied("Ghostty"), automation},
        {JumpFailure::terminalScriptingError(-1743), automation},
        {JumpFailure::accessibilityDenied("iTerm"),
         "x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?Privacy_Accessibility"},
        {JumpFailure::spaceSwitchBlocked(false),
         "x-apple.systempreferences:com.apple.Desktop-Settings.extension?switch-space-on-active"},
        {JumpFailure::spaceSwitchBlocked(true), std::nullopt},
        {JumpFailure::helperNotFound("kitty"), std::nullopt},
        {JumpFailure::noForegroundClient(), std::nullopt},
    };
    for (const LinkCase& testCase : links) {
        EXPECT_EQ(testCase.failure.settingsDeepLink(), testCase.link) << testCase.failure.description();
        EXPECT_EQ(JumpOutcome::failed(testCase.failure).settingsDeepLink(), testCase.link);
    }
}

TEST(JumpOutcome, aSuccessOrARouteThatDoesNotApplyCarriesNoFailure) {
    for (const JumpOutcome& outcome : {JumpOutcome::succeeded("herdr"), JumpOutcome::notApplicable()}) {
        EXPECT_FALSE(outcome.isFailure()) << outcome.description();
        EXPECT_EQ(outcome.failure(), std::nullopt);
        EXPECT_EQ(outcome.userMessage(), std::nullopt);
        EXPECT_EQ(outcome.settingsDeepLink(), std::nullopt);
    }
    EXPECT_EQ(JumpOutcome::succeeded("herdr"), JumpOutcome::succeeded("herdr"));
    EXPECT_NE(JumpOutcome::succeeded("herdr"), JumpOutcome::succeeded("herdr-env"));
    // Two failures of the same kind stay unequal while a detail differs, here the pane id and on
    // the next line just the folder.
    EXPECT_NE(JumpOutcome::failed(JumpFailure::paneNotFound("p1")), JumpOutcome::failed(JumpFailure::paneNotFound("p2")));
    EXPECT_NE(JumpFailure::paneHeldElsewhere("p1", "/a"), JumpFailure::paneHeldElsewhere("p1", "/b"));
}
