/*
 * Checks how PopoverHolds keeps the set of open popovers together with two flags that tell how the
 * last one closed. Popovers are reported through didOpen and didClose; the close that empties the
 * set writes the flags, and they stand until the next open clears them. The card ids are derived
 * from the same set.
 */
#include "Torvel/Store/Popovers/PopoverHolds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torvel {
namespace {

TEST(PopoverHolds, onlyTheCloseThatEmptiesTheSetSaysHowItCame) {
    PopoverHolds holds;
    std::vector<std::string> signals;
    QObject::connect(&holds, &PopoverHolds::openChanged, [&] { signals.push_back("open"); });
    QObject::connect(&holds, &PopoverHolds::closedByItsVerbChanged, [&] { signals.push_back("verb"); });
    QObject::connect(&holds, &PopoverHolds::closedByUnmountChanged, [&] { signals.push_back("unmount"); });

    holds.didOpen(PanelPopover::tips());
    holds.didOpen(PanelPopover::rename("a"));
    // Both flags are passed as true, but rename("a") is still held, so neither may show yet.
    holds.didClose(PanelPopover::tips(), true, true);
    EXPECT_FALSE(holds.closedByItsVerb()) << "a popover is still open";
    EXPECT_FALSE(holds.closedByUnmount());

    signals.clear();
    holds.didClose(PanelPopover::rename("a"), true, true);
    EXPECT_TRUE(holds.open().empty());
    EXPECT_TRUE(holds.closedByItsVerb());
    EXPECT_TRUE(holds.closedByUnmount());
    // The flag signals come before openChanged, so a listener that reacts to the empty set already
    // reads the flags of this close.
    EXPECT_EQ(signals, (std::vector<std::string>{"verb", "unmount", "open"})) << "the flags are fresh when the set empties";

    signals.clear();
    // This close passes false twice; had it been taken in, closedByItsVerb would have flipped.
    holds.didClose(PanelPopover::archivedList(), false, false);
    EXPECT_TRUE(signals.empty()) << "a close of a popover never reported open changes nothing";
    EXPECT_TRUE(holds.closedByItsVerb());

    holds.didOpen(PanelPopover::archivedList());
    EXPECT_FALSE(holds.closedByItsVerb()) << "every open resets the flags";
    EXPECT_FALSE(holds.closedByUnmount());
}

TEST(PopoverHolds, cardIdsComeFromRenameAndReminderTimePopoversOnly) {
    PopoverHolds holds;
    holds.didOpen(PanelPopover::rename("a"));
    holds.didOpen(PanelPopover::reminderTime("b"));
    holds.didOpen(PanelPopover::usage(UUID::random()));
    holds.didOpen(PanelPopover::tips());
    holds.didOpen(PanelPopover::archivedList());
    EXPECT_EQ(holds.cardIds(), (std::set<std::string>{"a", "b"}));
}

} // namespace
} // namespace torvel
