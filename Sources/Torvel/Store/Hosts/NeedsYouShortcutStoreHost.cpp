/*
 * Gives the needs-you shortcut its view of the store: the cards, their revisions, the hidden ids
 * and a ledger it may write to. It implements its interface directly and not through
 * StoreComponentHost, so the factory needs the store alone. Whether it is quiet is asked of the
 * shared sound manager, not of the store.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/AppIntents/NeedsYouShortcutHost.h"
#include "Torvel/Done/SoundManager.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Cards/CardIdSets.h"
#include "Torvel/Transcripts/TranscriptTailer.h"

namespace torvel {

namespace {

class NeedsYouShortcutStoreHost final : public NeedsYouShortcutHost {
public:
    explicit NeedsYouShortcutStoreHost(StoreCore& store) : store(store) {}

    const Sessions& cards() const override { return store.sessionMap(); }
    const CardRevisions& revisions() const override { return store.cardRevisions; }
    std::set<std::string> hiddenIds() const override { return store.cardIdSets().hiddenSessionIds(); }
    // Handed out by mutable reference, so what the shortcut writes lands in the ledger reached
    // through the transcript tailer and not in a copy.
    NeedsYouShortcutLedger& ledger() override { return store.transcriptTailer().shortcutLedger; }
    // Quiet hours and the quiet state's other reasons, as they mute the sounds.
    bool quiet() const override { return SoundManager::shared().isQuietNow(); }

private:
    StoreCore& store;
};

} // namespace

std::unique_ptr<NeedsYouShortcutHost> makeNeedsYouShortcutHost(StoreCore& store) {
    return std::make_unique<NeedsYouShortcutStoreHost>(store);
}

} // namespace torvel
