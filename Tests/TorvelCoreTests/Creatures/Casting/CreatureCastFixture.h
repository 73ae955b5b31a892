/*
 * Gives the casting tests a registry whose settings, main queue and change counters they control.
 * make wires a CreatureCast to those members through its Host, cast_id asks it for a creature and
 * reduces the answer to an id, and rule builds rules to feed it. State survives reopen only
 * through the settings, which lets a test write stored values by hand and then have them read.
 */
#pragma once

#include "Support/TemporarySettings.h"
#include "TorvelCore/Creatures/Casting/CreatureCast.h"
#include "TorvelCore/Support/ManualExecutor.h"
#include "TorvelCore/Support/ReferenceDate.h"

#include <memory>
#include <string>

namespace torvel::testing {

// A registry over a temporary settings file, with a main queue the test drains and a count of what
// it published.
struct CreatureCastFixture {
    // Order matters here: make runs as the initializer of cast and uses the members above it, and
    // cast is destroyed before them.
    TemporarySettings settings;
    ManualExecutor executor;
    std::uint64_t customAgents = 1;
    int castChanges = 0;
    int recentChanges = 0;
    std::unique_ptr<CreatureCast> cast = make();

    std::unique_ptr<CreatureCast> make(std::vector<CreatureCollectionSpec> collections = CreatureCast::builtInCollections()) {
        CreatureCast::Host host;
        host.executor = &executor;
        // The callbacks capture this, so the fixture has to stay at its address while a registry
        // lives.
        host.customAgentsGeneration = [this] { return customAgents; };
        host.onCastChanged = [this] { ++castChanges; };
        host.onRecentProjectsChanged = [this] { ++recentChanges; };
        return std::make_unique<CreatureCast>(settings.defaults, std::move(collections), host);
    }
    // A second registry reading what the first one wrote.
    void reopen() { cast = make(); }

    std::string cast_id(const std::optional<std::string>& session, const std::optional<std::string>& project = std::nullopt,
                        const std::optional<std::string>& pane = std::nullopt,
                        const std::optional<std::string>& source = std::string("claude")) {
        // Rivad variants are asked for first; only a casting without one is read as a species.
        const CreatureCasting casting = cast->casting(session, project, pane, source);
        if (const auto* variant = casting.zovuvVariant()) return ZovuvVariants::id(*variant);
        return casting.speciesSpec()->id;
    }

    static CreatureRule rule(CreatureRuleScope scope, std::string target, std::optional<std::string> species,
                             std::optional<std::string> pool = std::nullopt, double at = 100) {
        // A species makes the rule fixed, none makes it rotate through the pool. The time is in
        // seconds since the reference date.
        return CreatureRule{scope,
                            std::move(target),
                            species ? CreatureRuleAssignment::fixed : CreatureRuleAssignment::rotate,
                            std::move(species),
                            std::move(pool),
                            timePointFromSecondsSinceReferenceDate(at)};
    }
};

} // namespace torvel::testing
