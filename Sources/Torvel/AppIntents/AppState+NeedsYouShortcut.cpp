/*
 * Lets the needs-you shortcut code read the store's cards through a narrow interface, and resolves
 * a session's name from its snapshot. The host copies nothing, so its answers follow the store as
 * it changes.
 */
#include "Torvel/AppIntents/NeedsYouShortcutHost.h"
#include "Torvel/Done/SoundManager.h"
#include "Torvel/Store/AppState.h"
#include "Torvel/Transcripts/TranscriptTailer.h"

namespace torvel {

namespace {

class NeedsYouShortcutStoreHost final : public NeedsYouShortcutHost {
public:
    explicit NeedsYouShortcutStoreHost(AppState& store) : store(store) {}

    const Sessions& cards() const override { return store.sessionMap(); }
    const CardRevisions& revisions() const override { return store.cardRevisions; }
    std::set<std::string> hiddenIds() const override { return store.hiddenSessionIds(); }
    // The ledger belongs to the transcript tailer, so making a new host does not start it afresh.
    NeedsYouShortcutLedger& ledger() override { return store.transcriptTailer().shortcutLedger; }
    // Quiet hours and the quiet state's other reasons, as they mute the sounds.
    bool quiet() const override { return SoundManager::shared().isQuietNow(); }

private:
    // A plain reference: the store must outlive the host.
    AppState& store;
};

} // namespace

std::unique_ptr<NeedsYouShortcutHost> AppState::makeNeedsYouShortcutHost() {
    return std::make_unique<NeedsYouShortcutStoreHost>(*this);
}

std::optional<std::string> AppState::resolvedSessionName(const std::string& sessionId) const {
    const auto found = sessionStore.find(sessionId);
    if (found == sessionStore.end()) return std::nullopt;
    const SessionSnapshot& session = found->second;
    const SessionSnapshot::ResolvedCardTitle resolved = session.resolvedCardTitle(std::nullopt);
    // True when the title comes from the folder rung although the folder has no project label.
    // With a working directory that title is still returned; without one there is no real name, so
    // the result is none.
    const bool onlyTheFallback =
        resolved.rung == SessionSnapshot::SessionTitleRung::cwdLeaf && !SessionSnapshot::projectFolderLabel(session.cwd);
    if (onlyTheFallback && !session.cwd) return std::nullopt;
    return resolved.title;
}

} // namespace torvel
