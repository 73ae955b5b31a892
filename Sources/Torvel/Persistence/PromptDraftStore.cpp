/*
 * Keeps drafts in two steps: bindings lead from a prompt id to a key, and draftsByKey from that
 * key to the draft. Several prompt ids may share a key, and a draft outlives the prompt that wrote
 * it until it is discarded or saved empty. A prompt must be bound before save or draft can reach
 * anything.
 */
#include "Torvel/Persistence/PromptDraftStore.h"

#include <iterator>
#include <vector>

namespace torvel {

std::optional<SessionPromptDrafts> PromptDraftStore::drafts(const std::string& forSession) const {
    SessionPromptDrafts result;
    for (const auto& [key, draft] : draftsByKey) {
        if (key.sessionId == forSession) result.emplace(key.compositeName(), draft);
    }
    if (result.empty()) return std::nullopt;
    return result;
}

std::optional<PromptDraftKey> PromptDraftStore::key(const std::string& promptId) const {
    const auto found = bindings.find(promptId);
    if (found == bindings.end()) return std::nullopt;
    return found->second;
}

std::optional<PromptDraft> PromptDraftStore::draft(const std::string& promptId) const {
    const auto bound = key(promptId);
    if (!bound) return std::nullopt;
    const auto found = draftsByKey.find(*bound);
    if (found == draftsByKey.end()) return std::nullopt;
    return found->second;
}

void PromptDraftStore::bind(const std::string& promptId, const PromptDraftKey& key) {
    // Binding again moves the prompt to the new key; the draft under the old key stays.
    bindings.insert_or_assign(promptId, key);
}

// Forgets only the prompt id, so the same ask can find its draft again under a new one.
void PromptDraftStore::unbind(const std::string& promptId) { bindings.erase(promptId); }

void PromptDraftStore::discard(const std::string& promptId) {
    const auto found = bindings.find(promptId);
    if (found == bindings.end()) return;
    // The draft goes first, because found->second is destroyed with the binding.
    draftsByKey.erase(found->second);
    bindings.erase(found);
}

void PromptDraftStore::discard(const PromptDraftKey& key) {
    draftsByKey.erase(key);
    // Drops every prompt id that led to this key, not just one.
    std::erase_if(bindings, [&key](const auto& binding) { return binding.second == key; });
}

void PromptDraftStore::discardAll(const std::string& sessionId) {
    // Keys are copied first, since discard erases from the map being walked and still compares
    // with its key after that erase.
    std::vector<PromptDraftKey> keys;
    for (const auto& [key, draft] : draftsByKey) {
        if (key.sessionId == sessionId) keys.push_back(key);
    }
    for (const PromptDraftKey& key : keys) discard(key);
}

void PromptDraftStore::save(const PromptDraft& draft, const std::string& forPromptId) {
    const auto bound = key(forPromptId);
    if (!bound) return;
    store(*bound, draft);
}

std::map<std::string, SessionPromptDrafts> PromptDraftStore::allDraftsBySession() const {
    std::map<std::string, SessionPromptDrafts> result;
    for (const auto& [key, draft] : draftsByKey) result[key.sessionId].emplace(key.compositeName(), draft);
    return result;
}

void PromptDraftStore::restore(const std::string& sessionId, const SessionPromptDrafts& drafts) {
    for (const auto& [name, draft] : drafts) {
        // Only the first colon splits, as the discriminator may hold more: "question:tool:abc"
        // gives kind "question" and discriminator "tool:abc".
        const std::size_t colon = name.find(':');
        if (colon == std::string::npos) continue;
        PromptDraftKey key{sessionId, name.substr(0, colon), name.substr(colon + 1)};
        if (key.kind.empty() || key.discriminator.empty()) continue;
        store(key, draft);
    }
}

// Both save and restore end here, so an empty draft is never kept: clearing an answer removes the
// stored one.
void PromptDraftStore::store(const PromptDraftKey& key, const PromptDraft& draft) {
    if (draft.isEmpty()) {
        draftsByKey.erase(key);
    } else {
        draftsByKey.insert_or_assign(key, draft);
    }
}

} // namespace torvel
