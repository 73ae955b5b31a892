/*
 * Turns a snapshot of a card into its list of context menu items, ending with a creature submenu
 * that reads and writes rules in the cast. build tests the model's flags in menu order and wraps
 * the card's callbacks, then mascotRungs makes one rung per scope from a single shared species
 * list. Item actions run after the build has returned, so they hold copies of what they need from
 * the model and the callbacks. The cast is held by reference instead and has to outlive the menu.
 */
#include "Torvel/Menus/SessionCardMenuBuilder.h"

#include "Torvel/L10n/L10n.h"
#include "Torvel/Menus/ReminderMenuBuilder.h"
#include "TorvelCore/Creatures/Casting/CreatureCast.h"
#include "TorvelCore/Support/Time.h"

namespace torvel::SessionCardMenuBuilder {

namespace {

// The callback is copied into the returned lambda, so an item does not depend on the caller's
// actions struct. An absent one is tested when the item runs, because calling an empty
// std::function throws.
std::function<void()> safely(const std::function<void()>& run) {
    return [run] {
        if (run) run();
    };
}

// Gives the sources of the Claude app one common key. Reading and writing a cli rule must both go
// through it, or a rule stored under one key would be missed under another.
std::string toolKey(const SessionCardMenuModel& model) {
    return CreatureCast::isClaudeAppSource(model.source) ? std::string("claude-app") : model.source;
}

// The species every rung offers: the pool of the rule that governs the seat, else the active
// collection's.
std::vector<SpeciesSpec> listedSpecies(const SessionCardMenuModel& model, const CreatureCast& cast) {
    // Narrowest scope first, and the first rule found ends the search even when it brings no pool.
    // A fixed session rule above a project rule with a pool therefore lists the active collection,
    // not the project's pool.
    const CreatureRule* governing = cast.rule(CreatureRuleScope::session, model.sessionId);
    if (!governing && model.paneKey) governing = cast.rule(CreatureRuleScope::pane, *model.paneKey);
    if (!governing && model.projectKey) governing = cast.rule(CreatureRuleScope::project, *model.projectKey);
    if (!governing) governing = cast.rule(CreatureRuleScope::cli, toolKey(model));
    if (governing && governing->assignment != CreatureRuleAssignment::fixed && governing->pool) {
        const auto& pool = cast.poolSpecies(*governing->pool);
        // An empty pool falls through to the active collection instead of emptying the list.
        if (!pool.empty()) return pool;
    }
    return cast.activeCollection().species;
}

// Builds the submenu for one scope and target: the listed species, two rotating pools, then a
// removal entry when a rule exists. It dereferences mascots.cast untested, so the caller must rule
// out null first.
MenuItem rung(const std::string& title, CreatureRuleScope scope, const std::string& target,
              const std::vector<SpeciesSpec>& listed, const SessionCardMenuModel& model, const Mascots& mascots,
              const TextLookup& string) {
    CreatureCast& cast = *mascots.cast;
    const CreatureRule* current = cast.rule(scope, target);
    std::optional<std::string> marked;
    // Without a rule of its own, the session rung ticks the species the card shows now through
    // wider rules; the other rungs then tick nothing. A rule that names no species, such as a
    // rotating pool, leaves every species unticked.
    if (current && current->speciesID) {
        marked = current->speciesID;
    } else if (scope == CreatureRuleScope::session && !current) {
        const CreatureCasting shows = cast.casting(model.sessionId, model.projectKey, model.paneKey, model.source);
        if (const SpeciesSpec* species = shows.speciesSpec()) marked = species->id;
    }
    // The choice takes effect on this card at once: the rules that would outrank it go.
    const auto setting = [&cast, model, scope, target](CreatureRuleAssignment assignment, std::optional<std::string> species,
                                                      std::optional<std::string> pool) {
        // The timestamp is taken when the item is chosen, not when the menu is built.
        return [&cast, model, scope, target, assignment, species, pool] {
            cast.setRuleClearingOutranked(CreatureRule{scope, target, assignment, species, pool, WallClock::now()},
                                          model.sessionId, model.paneKey, model.projectKey);
        };
    };
    std::vector<MenuItem> choices;
    for (const SpeciesSpec& species : listed) {
        MenuItem item = MenuItem::command(species.name, setting(CreatureRuleAssignment::fixed, species.id, std::nullopt));
        if (mascots.image) item.image = mascots.image(&species);
        // An empty marked equals no id, so no species is ticked then.
        item.checked = marked == species.id;
        choices.push_back(std::move(item));
    }
    // A pool choice stores a rotating assignment with no species. The pool id here must stay the
    // same as the one compared for the tick below.
    MenuItem classic = MenuItem::command("Rivad", setting(CreatureRuleAssignment::rotate, std::nullopt, "zovuv-classic"));
    if (mascots.image) classic.image = mascots.image(nullptr);
    classic.checked = current && current->pool == "zovuv-classic";
    choices.push_back(std::move(classic));
    MenuItem starlight =
        MenuItem::command(string("creature_zovuv_starlight"), setting(CreatureRuleAssignment::rotate, std::nullopt, "zovuv-starlight"));
    if (mascots.starlightImage) starlight.image = mascots.starlightImage();
    starlight.checked = current && current->pool == "zovuv-starlight";
    choices.push_back(std::move(starlight));
    // Tests for a rule at exactly this scope and target, so a session that merely inherits its
    // creature gets no unpin entry.
    if (current) {
        choices.push_back(MenuItem::separator());
        choices.push_back(MenuItem::command(string(scope == CreatureRuleScope::session ? "creature_menu_unpin" : "creature_rule_remove"),
                                            [&cast, scope, target] { cast.removeRule(scope, target); }));
    }
    return MenuItem::submenu(title, std::move(choices));
}

std::vector<MenuItem> mascotRungs(const SessionCardMenuModel& model, const Mascots& mascots, const TextLookup& string) {
    // With no cast the creature submenu is still added by build, but holds no entries.
    if (!mascots.cast) return {};
    // Worked out once, so a session rule's pool also decides what the project, cli and pane rungs
    // offer.
    const std::vector<SpeciesSpec> listed = listedSpecies(model, *mascots.cast);
    std::vector<MenuItem> rungs;
    rungs.push_back(rung(string("creature_menu_pin"), CreatureRuleScope::session, model.sessionId, listed, model, mascots, string));
    if (model.projectKey) {
        rungs.push_back(rung(string("creature_menu_project"), CreatureRuleScope::project, *model.projectKey, listed, model, mascots, string));
    }
    const std::string tool = toolKey(model);
    const std::string toolTitle = tool == "claude-app" ? string("creature_menu_claude_app")
                                                       : L10n::format(string("creature_menu_cli"), {model.sourceLabel});
    rungs.push_back(rung(toolTitle, CreatureRuleScope::cli, tool, listed, model, mascots, string));
    if (model.paneKey) {
        rungs.push_back(rung(string("creature_menu_pane"), CreatureRuleScope::pane, *model.paneKey, listed, model, mascots, string));
    }
    return rungs;
}

} // namespace

std::vector<MenuItem> build(const SessionCardMenuModel& model, const TextLookup& string,
                            const SessionCardMenuActions& actions, const Mascots& mascots) {
    std::vector<MenuItem> items;
    if (model.canRename) items.push_back(MenuItem::command(string("rename_session_menu"), safely(actions.onRename)));
    if (model.needsYou) {
        items.push_back(MenuItem::command(string("dismiss_needs_you_menu"), safely(actions.onDismissNeedsYou)));
    }
    // A parked card offers unparking whatever canPark says.
    if (model.parked) {
        items.push_back(MenuItem::command(string("unpark_session_menu"), safely(actions.onUnpark)));
    } else if (model.canPark) {
        items.push_back(MenuItem::command(string("park_session_menu"), safely(actions.onPark)));
    }
    if (model.canPin) {
        items.push_back(MenuItem::command(string(model.pinned ? "menu_unpin" : "menu_pin"), safely(actions.onTogglePin)));
    }
    if (model.reminder) {
        const auto onReminder = actions.onReminder;
        items.push_back(MenuItem::submenu(string("remind_seat"),
                                          ReminderMenuBuilder::menu(*model.reminder, string,
                                                                    [onReminder](const ReminderMenuModel::Row& row) {
                                                                        if (onReminder) onReminder(row);
                                                                    })));
    }
    // Dismissal wins when both flags are set, so the menu holds at most one of the two.
    if (model.dismissesFromJustDone) {
        items.push_back(MenuItem::command(string("dismiss_just_done_menu"), safely(actions.onDismissJustDone)));
    } else if (model.canArchive) {
        items.push_back(MenuItem::command(string("archive_session_menu"), safely(actions.onArchive)));
    }
    // While the card needs the user, both this way back and the move submenu below are left out. A
    // moved card without a title gets no entry either.
    if (!model.needsYou && model.movedHome && model.backToGroupTitle) {
        items.push_back(MenuItem::command(L10n::format(string("card_back_to_group"), {*model.backToGroupTitle}),
                                          safely(actions.onBackToFolder)));
    }
    if (!model.needsYou && !model.moveDestinations.empty()) {
        std::vector<MenuItem> destinations;
        const auto onMove = actions.onMoveToGroup;
        for (const PanelConversationDestination& destination : model.moveDestinations) {
            // The id is copied because destination refers into the model, which the item may
            // outlive.
            MenuItem item = MenuItem::command(destination.title, [onMove, id = destination.id] {
                if (onMove) onMove(id);
            });
            item.spokenLabel = L10n::format(string("card_move_group_spoken"), {destination.title});
            destinations.push_back(std::move(item));
        }
        items.push_back(MenuItem::submenu(string("card_move_group"), std::move(destinations)));
    }
    // Added only below other items, so the menu does not open with a separator.
    if (!items.empty()) items.push_back(MenuItem::separator());
    items.push_back(MenuItem::submenu(string("creature_menu"), mascotRungs(model, mascots, string)));
    return items;
}

} // namespace torvel::SessionCardMenuBuilder
