/*
 * Translates old group labels and card keys into the labels and conversations of the present.
 * `migrate` lists the known old labels in order of priority, then gathers for each the new labels
 * its conversations now carry. Homes are settled next, because the placing of cards asks them
 * first. Placing also records which old label feeds which new one, and from these links come the
 * group order, the pins and the folded groups.
 */
#include "TorvelCore/Organization/Document/PanelOrganizationMigration.h"

#include "TorvelCore/Organization/Document/OrganizationText.h"
#include "TorvelCore/Organization/Order/PanelCardOrder.h"
#include "TorvelCore/Organization/Grouping/PanelFamily.h"
#include "TorvelCore/Organization/Grouping/PanelGroupOrder.h"
#include "TorvelCore/Organization/Grouping/PanelGrouping.h"

#include <algorithm>
#include <unordered_set>

namespace torvel::PanelOrganizationMigration {

namespace {

using LabelSets = std::map<std::string, std::set<std::string>>;

// The stable sort keeps the incoming order of labels that differ in bytes but compose to the same
// text.
std::vector<std::string> sortedAscending(std::vector<std::string> labels) {
    std::stable_sort(labels.begin(), labels.end(),
                     [](const std::string& a, const std::string& b) { return OrganizationText::ascending(a, b); });
    return labels;
}

// Keeps the first of each label, compared by exact bytes: b, a, b becomes b, a.
std::vector<std::string> withoutRepeats(const std::vector<std::string>& labels) {
    std::unordered_set<std::string> seen;
    std::vector<std::string> result;
    for (const std::string& label : labels) {
        if (seen.insert(label).second) result.push_back(label);
    }
    return result;
}

std::string sortKey(const std::string& label) { return PanelFamily::source(label).value_or(label); }

// A label that starts with the no-workspace header carries over only if a family source can be
// read from it; any other label does.
bool carriesOverAsItself(const std::string& label) {
    return !label.starts_with(PanelGrouping::noWorkspaceHeader) || PanelFamily::source(label).has_value();
}

// Looks up without inserting, as `[]` would. The shared empty set lets a missing label give a
// reference that stays valid, and two calls for the same label give iterators into the same set.
const std::set<std::string>& entryOf(const LabelSets& sets, const std::string& label) {
    static const std::set<std::string> none;
    const auto found = sets.find(label);
    return found == sets.end() ? none : found->second;
}

// The pointer leads into the map itself and is valid only while that entry stays there.
template <typename Map>
const typename Map::mapped_type* lookup(const Map& map, const std::string& key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

std::vector<std::string> cut(std::vector<std::string> labels) {
    if (labels.size() > PanelGroupOrder::capacity) labels.resize(PanelGroupOrder::capacity);
    return labels;
}

} // namespace

OrganizationEnvelope migrate(const OrganizationMigrationInput& input) {
    const auto retained = [&](const std::string& conversation) { return input.retainedConversations.count(conversation) > 0; };

    // The order of the appended lists is a priority: the first mention of a label fixes its place.
    // With an old order of b, a and a pin on c, the known labels begin b, a, c.
    std::vector<std::string> concatenated = input.oldGroupOrder;
    const auto append = [&](const std::vector<std::string>& labels) {
        concatenated.insert(concatenated.end(), labels.begin(), labels.end());
    };
    append(input.oldDerivedGroupOrder);
    append(input.oldPinnedGroups);
    append(sortedAscending({input.oldFoldedGroups.begin(), input.oldFoldedGroups.end()}));
    std::vector<std::string> cardLabels;
    for (const auto& [label, keys] : input.oldCards) cardLabels.push_back(label);
    append(sortedAscending(cardLabels));
    std::vector<std::string> conversationLabels;
    for (const auto& [conversation, label] : input.oldGroupByConversation) conversationLabels.push_back(label);
    append(sortedAscending(conversationLabels));
    const std::vector<std::string> known = withoutRepeats(concatenated);

    // For each old label, the new labels its retained conversations now have. They are found by
    // the conversation's old group and also by the card keys listed under the label.
    LabelSets candidates;
    for (const auto& [conversation, oldLabel] : input.oldGroupByConversation) {
        const std::string* newLabel = lookup(input.newGroupByConversation, conversation);
        if (retained(conversation) && newLabel) candidates[oldLabel].insert(*newLabel);
    }
    for (const auto& [oldLabel, keys] : input.oldCards) {
        for (const std::string& key : keys) {
            const std::string* conversation = lookup(input.conversationByOldCard, key);
            if (!conversation) continue;
            const std::string* newLabel = lookup(input.newGroupByConversation, *conversation);
            if (retained(*conversation) && newLabel) candidates[oldLabel].insert(*newLabel);
        }
    }
    // This runs after both searches, so an old label stands for itself only when no conversation
    // showed where it went.
    for (const std::string& oldLabel : known) {
        if (entryOf(candidates, oldLabel).empty() && carriesOverAsItself(oldLabel)) candidates[oldLabel] = {oldLabel};
    }

    // The labels that can be a home's target as they stand: those in use now and those reached by
    // a translation.
    std::set<std::string> universe;
    for (const auto& [conversation, label] : input.newGroupByConversation) universe.insert(label);
    for (const auto& [oldLabel, labels] : candidates) universe.insert(labels.begin(), labels.end());

    std::map<std::string, std::string> homes;
    std::map<std::string, std::string> inactive;
    std::set<std::string> conflicted;
    std::vector<std::string> homeKeys;
    for (const auto& [key, label] : input.oldHomes) homeKeys.push_back(key);
    // A fixed order of home keys makes the outcome of conflicts the same on each run.
    for (const std::string& homeKey : sortedAscending(homeKeys)) {
        const std::string& oldLabel = input.oldHomes.at(homeKey);
        std::string target;
        // A label that still exists is kept. Otherwise a single candidate decides; with none, or
        // with two or more, the target is ambiguous and the home is set aside under its old label.
        if (universe.count(oldLabel)) {
            target = oldLabel;
        } else if (const auto& own = entryOf(candidates, oldLabel); own.size() == 1) {
            target = *own.begin();
        } else {
            inactive[homeKey] = oldLabel;
            continue;
        }
        const std::set<std::string>* conversations = lookup(input.currentConversationsByOldHomeKey, homeKey);
        if (!conversations) continue;
        for (const std::string& conversation : sortedAscending({conversations->begin(), conversations->end()})) {
            if (!retained(conversation)) continue;
            // Two home keys may lead to one conversation. If a says X, b says Y and c says X, then
            // a sets X, b removes it and marks the conflict, and c is set aside although it agrees
            // with a. The conversation ends without a home, so the order of keys picks no winner.
            if (conflicted.count(conversation)) {
                inactive[homeKey] = oldLabel;
                continue;
            }
            const std::string* earlier = lookup(homes, conversation);
            if (earlier && *earlier != target) {
                homes.erase(conversation);
                conflicted.insert(conversation);
                inactive[homeKey] = oldLabel;
                continue;
            }
            homes[conversation] = target;
        }
    }

    std::map<std::string, std::vector<std::string>> provisional;
    LabelSets contributors;
    LabelSets targets;
    // The two maps mirror each other and are written only here: `targets` gives the order of
    // groups, `contributors` decides the folding.
    const auto link = [&](const std::string& oldLabel, const std::string& newLabel) {
        contributors[newLabel].insert(oldLabel);
        targets[oldLabel].insert(newLabel);
    };
    for (const std::string& oldLabel : known) {
        const std::vector<std::string>* keys = lookup(input.oldCards, oldLabel);
        if (!keys) continue;
        for (const std::string& key : *keys) {
            const std::string* mapped = lookup(input.conversationByOldCard, key);
            // A card key without a mapping is taken to be the conversation key already.
            const std::string conversation = mapped ? *mapped : key;
            std::optional<std::string> group;
            // The card's own home outranks its present group, and that outranks the sole candidate
            // of the old label. If none applies, the card stays under the old label and no link is
            // made.
            if (const std::string* home = lookup(homes, conversation)) {
                group = *home;
            } else if (const std::string* newLabel = lookup(input.newGroupByConversation, conversation)) {
                group = *newLabel;
            } else if (const auto& own = entryOf(candidates, oldLabel); own.size() == 1) {
                group = *own.begin();
            }
            if (group) {
                provisional[*group].push_back(conversation);
                link(oldLabel, *group);
            } else {
                provisional[oldLabel].push_back(conversation);
            }
        }
    }
    // Conversations that no old card list mentions still show where their old group went.
    for (const auto& [conversation, oldLabel] : input.oldGroupByConversation) {
        if (!retained(conversation)) continue;
        if (const std::string* home = lookup(homes, conversation)) {
            link(oldLabel, *home);
        } else if (const std::string* newLabel = lookup(input.newGroupByConversation, conversation)) {
            link(oldLabel, *newLabel);
        }
    }
    // Candidates are a fallback for labels that have no target yet. A label already linked by a
    // card or conversation gets no further targets here.
    for (const std::string& oldLabel : known) {
        if (!entryOf(targets, oldLabel).empty()) continue;
        for (const std::string& newLabel : entryOf(candidates, oldLabel)) link(oldLabel, newLabel);
    }

    // Targets of one old label by family source or label; equal sort keys by the label itself,
    // so every run gives the same order.
    const auto translate = [&](const std::vector<std::string>& oldLabels) {
        std::vector<std::string> translated;
        for (const std::string& oldLabel : oldLabels) {
            std::vector<std::string> fed(entryOf(targets, oldLabel).begin(), entryOf(targets, oldLabel).end());
            std::stable_sort(fed.begin(), fed.end(), [](const std::string& a, const std::string& b) {
                const std::string keyA = sortKey(a);
                const std::string keyB = sortKey(b);
                if (keyA != keyB) return OrganizationText::ascending(keyA, keyB);
                return OrganizationText::ascending(a, b);
            });
            translated.insert(translated.end(), fed.begin(), fed.end());
        }
        return withoutRepeats(translated);
    };

    OrganizationEnvelope document;
    document.version = 1;
    // Repeats are dropped before the cut, so they take up none of the capacity.
    document.groups = cut(translate(known));
    document.pinnedGroups = cut(translate(input.oldPinnedGroups));
    for (const auto& [newLabel, oldLabels] : contributors) {
        if (oldLabels.empty()) continue;
        // A new group is folded only if each old group feeding it was folded: fed by a folded A
        // and an open B, it stays open.
        const bool allFolded = std::all_of(oldLabels.begin(), oldLabels.end(), [&](const std::string& oldLabel) {
            return input.oldFoldedGroups.count(oldLabel) > 0;
        });
        if (allFolded) document.foldedGroups.insert(newLabel);
    }
    for (const auto& [label, keys] : provisional) {
        std::vector<std::string> trimmed = PanelCardOrder::keepingRetained(keys, input.retainedConversations);
        // A group with no cards left gets no entry in the card order.
        if (!trimmed.empty()) document.cardOrder[label] = std::move(trimmed);
    }
    document.homes = std::move(homes);
    document.inactiveLegacyHomes = std::move(inactive);
    return document;
}

} // namespace torvel::PanelOrganizationMigration
