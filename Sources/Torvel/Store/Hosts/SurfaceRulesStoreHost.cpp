/*
 * Gives the surface rules their view of the store: what is being asked, what is frontmost, and the
 * side effects of a surface opening, closing or changing. Most members forward one call to one
 * component. A few bundle several calls, so that the rules can report a single event, such as the
 * list opening, without knowing which components care about it. Where calls are bundled, they run
 * in the order written.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Claude/ClaudeAgentListLinks.h"
#include "Torvel/Jump/HostProbes.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Usage/UsageUpkeep.h"
#include "Torvel/Done/CardEngagement.h"
#include "Torvel/Store/Lists/ListReports.h"
#include "Torvel/Store/Completion/JustDoneCards.h"
#include "Torvel/Store/Cards/ArchiveUndo.h"
#include "Torvel/Store/Rotation/Rotation.h"
#include "Torvel/Store/Completion/Completions.h"
#include "Torvel/Store/Records/Records.h"
#include "Torvel/Store/Asks/PendingAsks.h"
#include "Torvel/Store/Asks/SurfaceRulesHost.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"

namespace torvel {

namespace {

class SurfaceRulesStoreHost final : public StoreComponentHost<SurfaceRulesHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    const std::vector<QuestionRequest>& questions() const override { return store.questions(); }
    const std::set<std::string>& dismissedQuestionPromptIds() const override {
        return store.dismissedQuestionPromptIds();
    }
    std::optional<std::string> frontmostApplicationBundleId() const override {
        return store.hostProbes().frontmostApplicationBundleId();
    }
    const TerminalProbe& terminalFrontmostProbe() const override { return store.hostProbes().terminalFrontmostProbe; }
    bool mayOpenSurface(const IslandSurface& replacing) const override { return store.shownAsks().mayOpenSurface(replacing); }
    void moveQuestionToFront(std::size_t index) override { store.pendingAsks().moveQuestionToFront(index); }
    void setActiveSessionId(const std::string& sessionId) override { store.setActiveSessionId(sessionId); }
    void recordHoverGate(const std::string& decision, bool hovering) override {
        store.records().recordHoverGate(decision, hovering);
    }

    void endCompletionGlance() override { store.completions().queue().endGlance(); }
    void refreshClaudeAgentListIfDue() override { store.claudeAgentListLinks().refreshClaudeAgentListIfDue(); }
    // The verb exit is a pending flag on the rotation, so clearing it means setting it to false.
    void clearIslandMenuVerbExit() override { store.rotation().setIslandMenuVerbExitPending(false); }
    void spendOwedArchiveUndoAnnouncement() override { store.archiveUndo().spendOwedArchiveUndoAnnouncement(); }
    void endJustDoneHolds() override { store.justDoneCards().endJustDoneHolds(); }
    // Drops what was remembered about the list while it was showing: pending moves, engagement,
    // then the recorded group order and plate. Forgetting the moves tells the views only if there
    // was something to forget, so a repeated call does not announce a change again.
    void forgetListShowing() override {
        store.listReports().forgetNeedsYouMoves();
        store.cardEngagement().forgetEngagementWithTheList();
        store.listReports().forgetListPlace();
    }
    void arrangeSessionEnded() override { store.archiveUndo().arrangeSessionEnded(); }
    // Usage hears of the change in two steps: the login notices learn whether the surface is
    // expanded, and then the general surface change follows without that flag.
    void usageSurfaceChanged(bool expanded) override {
        store.usageUpkeep().usageLoginNoticesSurfaceChanged(expanded);
        store.usageUpkeep().surfaceChanged();
    }
    void archiveUndoListClosed() override { store.archiveUndo().archiveUndoListClosed(); }
    // Seeding takes the cards standing on the plate at this moment as the starting point, so only
    // later arrivals can be announced as moves. Until it has run, observePlateEdges has nothing to
    // compare with and returns early.
    void listOpened(TimePoint now) override {
        store.justDoneCards().latchJustDoneSeat(now);
        store.listReports().seedNeedsYouMoves();
    }
};

} // namespace

std::unique_ptr<SurfaceRulesHost> makeSurfaceRulesHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<SurfaceRulesStoreHost>(store, cards);
}

} // namespace torvel
