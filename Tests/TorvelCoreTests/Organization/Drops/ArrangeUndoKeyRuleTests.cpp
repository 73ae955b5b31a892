/*
 * Checks when the undo key is handled by starting from facts that allow it and spoiling one at a
 * time. Every condition must hold at once, so a single wrong fact lets the key pass. The log line
 * is checked as exact text.
 */
#include "TorvelCore/Organization/Drops/ArrangeUndoKeyRule.h"

#include <gtest/gtest.h>

using namespace torvel;

TEST(ArrangeUndoKeyRule, undoesOnlyThePlainChordInTheOpenListWithSomethingToUndo) {
    using Facts = ArrangeUndoKeyRule::Facts;
    // chord, panel, list and receipt are true here, while text, hidden and autoRepeat are false.
    const Facts ready{true, true, false, false, true, false, true};
    EXPECT_TRUE(ArrangeUndoKeyRule::handled(ready));

    struct Case {
        const char* name;
        Facts facts;
    };
    // Changes a copy of ready, so a failing case points to one fact.
    auto with = [&](auto change) {
        Facts facts = ready;
        change(facts);
        return facts;
    };
    const Case passing[] = {
        {"another modifier held too", with([](Facts& f) { f.chord = false; })},
        {"another window", with([](Facts& f) { f.panel = false; })},
        {"a text field has the focus", with([](Facts& f) { f.text = true; })},
        {"the panel is hidden by a rule", with([](Facts& f) { f.hidden = true; })},
        {"an approval, question or completion card, or the island closed", with([](Facts& f) { f.list = false; })},
        {"a held-down key", with([](Facts& f) { f.autoRepeat = true; })},
        {"nothing to undo", with([](Facts& f) { f.receipt = false; })},
    };
    for (const Case& c : passing) EXPECT_FALSE(ArrangeUndoKeyRule::handled(c.facts)) << c.name;

    // The handled value is passed in, not worked out from the facts.
    EXPECT_EQ(ArrangeUndoKeyRule::logLine(with([](Facts& f) { f.autoRepeat = true; }), false),
              "arrange-undo-key handled=0 chord=1 panel=1 text=0 hidden=0 list=1 receipt=1 repeat=1");
}
