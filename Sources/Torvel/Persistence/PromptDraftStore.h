#pragma once

#include "Torvel/Persistence/PromptDraft.h"
#include "Torvel/Persistence/PromptDraftKey.h"

#include <map>
#include <optional>
#include <string>

namespace torvel {

// The user's unsent answers, kept so a card shows them again when it reopens, also after a
// restart. Drafts are filed by key; each live prompt id is bound to the key of its ask. Only the
// drafts reach the disk (through the sessions file); bindings are made again for every ask.
// Main thread only.
class PromptDraftStore {
public:
    // A session's drafts by composite name; nothing when it has none.
    std::optional<SessionPromptDrafts> drafts(const std::string& forSession) const;
    std::optional<PromptDraftKey> key(const std::string& promptId) const;
    // Nothing when the prompt is not bound or its key holds no draft.
    std::optional<PromptDraft> draft(const std::string& promptId) const;

    // Binds the prompt id to its ask's key, replacing its earlier binding.
    void bind(const std::string& promptId, const PromptDraftKey& key);
    // Forgets the binding; the draft stays.
    void unbind(const std::string& promptId);
    // Removes the binding and the draft under its key; other prompt ids bound to that key stay bound.
    void discard(const std::string& promptId);
    // Removes the draft under the key and every binding to it (a secret ask keeps nothing).
    void discard(const PromptDraftKey& key);
    // Removes every draft of the session and every binding to those drafts' keys.
    void discardAll(const std::string& sessionId);

    // The panel's save of an edited draft: an empty draft removes the stored one; an unbound
    // prompt id goes nowhere.
    void save(const PromptDraft& draft, const std::string& forPromptId);

    // Every draft, grouped by session under its composite name.
    std::map<std::string, SessionPromptDrafts> allDraftsBySession() const;
    // Files saved drafts under the session; names without a kind or a discriminator are skipped.
    void restore(const std::string& sessionId, const SessionPromptDrafts& drafts);

private:
    void store(const PromptDraftKey& key, const PromptDraft& draft);

    std::map<PromptDraftKey, PromptDraft> draftsByKey;
    std::map<std::string, PromptDraftKey> bindings;  // prompt id to key; several ids may share a key
};

} // namespace torvel
