/*
 * Records a child's fold and adds its activity to the parent card's observation, where all
 * children of that parent gather.
 */
#include "Torvel/Claude/ClaudeChildFoldPass.h"

#include "TorvelCore/Session/SessionSnapshot.h"

namespace torvel {

void ClaudeChildFoldPass::fold(const std::string& childId, const std::string& parentKey,
                               ClaudeAgentList::Activity activity, bool askQueued) {
    using Activity = ClaudeAgentList::Activity;
    // Folding the same child again replaces its entry; only a working or waiting child gets a row.
    folds.insert_or_assign(childId, Fold{profile, parentKey, activity == Activity::working || activity == Activity::waiting});
    ChildTaskObservation& observation = observations[parentKey];
    // Only ever set, so an idle sibling can't clear it.
    if (activity == Activity::working) observation.working = true;
    // An ask already queued as the child's own stands for its wait.
    if (activity == Activity::waiting && !askQueued) {
        observation.waiting.insert(SessionSnapshot::childTaskPromptId(childId));
    }
}

} // namespace torvel
