/*
 * Compares one thread's fields with a card and collects only what the card could gain, leaving the
 * card itself untouched. Directory, transcript path and session id are offered just where the card
 * has none, while a title may replace a differing one. The desktop bundle depends on where the
 * thread came from and on what the card already says of its host.
 */
#include "Torvel/CodexAppServer/CodexThreadRowFill.h"

#include "Torvel/CodexAppServer/CodexAppServerExecutable.h"
#include "TorvelCore/Transcripts/JSONLTailer.h"

namespace torvel {

namespace {

std::optional<std::string> text(const AnyCodableLike::Object& fields, std::string_view key) {
    const auto found = fields.find(key);
    return found == fields.end() ? std::nullopt : found->second.asString();
}

// An empty string counts as absent, so it never becomes a fill.
std::optional<std::string> nonEmpty(std::optional<std::string> value) {
    return value && !value->empty() ? value : std::nullopt;
}

} // namespace

CodexThreadRowFill CodexThreadRowFill::make(const std::string& threadId, const AnyCodableLike::Object& fields,
                                            const SessionSnapshot& card) {
    CodexThreadRowFill fill;
    const std::optional<std::string> name = text(fields, "name");
    if (std::optional<std::string> title = SessionSnapshot::usableTerminalTitle(name)) {
        if (!SessionSnapshot::isJunkAgentName(*title) && title != card.sessionTitle) fill.title = std::move(title);
    }
    if (!card.cwd) fill.cwd = nonEmpty(text(fields, "cwd"));
    if (!card.transcriptPath) fill.transcriptPath = nonEmpty(text(fields, "path"));

    const std::optional<std::string> originator = text(fields, "originator");
    // A missing originator is accepted, but one that is present must be recognised as the desktop
    // app's.
    const bool fromDesktopApp = text(fields, "source") == "vscode" &&
                                (!originator || JSONLTailer::isCodexAppOriginator(originator));
    if (fromDesktopApp && !card.codexTerminalHook && card.codexDaemonHosted != true) {
        const std::string bundle(CodexAppServerExecutable::desktopAppBundleId);
        // A card with another bundle keeps it; a matching one can only have its guess confirmed.
        if (!card.termBundleId) fill.termBundleId = bundle;
        else if (*card.termBundleId == bundle) fill.promotesBundleGuess = card.codexAppBundleIsProcessGuess;
    }
    if (!card.providerSessionId) fill.providerSessionId = threadId;
    return fill;
}

} // namespace torvel
