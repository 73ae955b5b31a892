/*
 * Recognises a button by the classes it carries and answers with the position of the first list it
 * satisfies. The button's classes become a sorted set, and each list is then tested for being
 * wholly inside it. Since the position is the result, the order of the lists is part of the
 * meaning: inserting or moving one changes the numbers that callers receive.
 */
#include "TorvelCore/ClaudeWindow/ClaudePermissionMatcher.h"

#include <algorithm>

namespace torvel::ClaudePermissionMatcher {

namespace {

constexpr int rankLimit = 16;

// The classes the first two lists have in common. A button that lacks even one of them can match
// neither.
std::set<std::string> sharedButtonClasses() {
    return {"[&:disabled:not([aria-busy])]:opacity-disabled",
            "[&[data-initial-focus]:focus]:outline-hidden",
            "[&[data-initial-focus]:focus]:shadow-focus",
            "aria-disabled:cursor-default",
            "border-0",
            "cds-reset",
            "cursor-[var(--cds-cursor-interactive)]",
            "data-[disabled]:cursor-default",
            "disabled:pointer-events-none",
            "duration-fast",
            "focus-visible:outline-hidden",
            "focus-visible:shadow-focus",
            "font-sans",
            "gap-1.5",
            "group/btn",
            "h-control",
            "inline-flex",
            "isolate",
            "items-center",
            "justify-center",
            "max-w-full",
            "min-w-0",
            "outline-none",
            "px-md",
            "relative",
            "rounded",
            "select-none",
            "shrink-0",
            "text-body",
            "transition-shadow",
            "w-full",
            "whitespace-nowrap"};
}

std::set<std::string> with(std::set<std::string> classes, std::initializer_list<const char*> more) {
    for (const char* name : more) classes.insert(name);
    return classes;
}

} // namespace

const std::vector<std::set<std::string>>& classLists() {
    // Built once, on the first call, and then kept for the rest of the run, so the returned
    // reference stays valid.
    static const std::vector<std::set<std::string>> lists{
        with(sharedButtonClasses(), {"[--cds-shortcut-cap-ink:currentColor]", "font-medium", "text-on-primary"}),
        with(sharedButtonClasses(), {"aria-pressed:text-accent", "font-normal", "text-primary"}),
        {"font-medium", "group", "text-balance", "text-body", "text-center", "text-primary"},
    };
    return lists;
}

std::optional<int> signature(const std::optional<std::string>& role, const std::optional<std::string>& domIdentifier,
                             const std::optional<std::vector<std::string>>& classList, int rank) {
    // A missing role compares unequal to the literal and is refused as well. An empty DOM id
    // counts as no id.
    if (role != "AXButton" || (domIdentifier && !domIdentifier->empty()) || rank > rankLimit || !classList) {
        return std::nullopt;
    }
    const std::set<std::string> carried(classList->begin(), classList->end());
    const std::vector<std::set<std::string>>& lists = classLists();
    for (std::size_t position = 0; position < lists.size(); ++position) {
        // The inclusion test needs both ranges sorted in the same order, which std::set provides.
        // Extra classes do no harm: the shared classes plus "font-normal", "text-primary",
        // "aria-pressed:text-accent" and an unrelated one still give 1.
        if (std::ranges::includes(carried, lists[position])) return static_cast<int>(position);
    }
    return std::nullopt;
}

} // namespace torvel::ClaudePermissionMatcher
