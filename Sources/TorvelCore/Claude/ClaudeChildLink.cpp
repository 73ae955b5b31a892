/*
 * Finds the session behind a child process by reading the stamp in its environment and then
 * confirming it against the process tree. Both public lookups read the child's generation,
 * arguments and environment through the given facts, and differ in which children they accept and
 * which ancestors they let the walk pass. A fact that is needed but cannot be read ends the lookup
 * with none, so a link is reported only when the whole chain was seen.
 */
#include "TorvelCore/Claude/ClaudeChildLink.h"

#include "TorvelCore/Claude/ClaudeChildLinkKeys.h"
#include "TorvelCore/Claude/ClaudeChildLinkValues.h"
#include "TorvelCore/Codex/CodexArgv.h"
#include "TorvelCore/Session/HeadlessRun.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace torvel::ClaudeChildLink {

namespace {

using Environment = std::map<std::string, std::string>;

// Bounds the parent lookups of one walk, however deep the process tree is.
constexpr int maximumAncestors = 64;

struct SessionStamp {
    std::string sessionID;
    std::int32_t parentPid = 0;
};

std::optional<std::string_view> value(const Environment& environment, std::string_view key) {
    const auto found = environment.find(std::string(key));
    if (found == environment.end()) return std::nullopt;
    return std::string_view(found->second);
}

// Decimal digits with an optional sign, nothing else, within 32 bits.
std::optional<std::int32_t> decimalInt32(std::string_view text) {
    // std::from_chars takes a minus sign but no plus, so the plus goes first: "+42" reads as 42.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Text left over, as in "42x", ends the parse early and is refused; empty text and numbers
    // beyond 32 bits give an error.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

std::optional<SessionStamp> sessionStamp(const Environment& environment, std::int32_t childPid) {
    // An absent variable compares unequal to "1", so it ends here too.
    if (value(environment, childSessionKey) != "1") return std::nullopt;
    // A background job carries its parent's stamp too, but it is a session of its own.
    if (value(environment, sessionKindKey) == "bg") return std::nullopt;
    std::optional<std::string> sessionID = token(value(environment, parentSessionKey));
    if (!sessionID) return std::nullopt;
    const std::optional<std::string_view> pidText = value(environment, parentPidKey);
    const std::optional<std::int32_t> parentPid = pidText ? decimalInt32(*pidText) : std::nullopt;
    // The walk starts above the child and stops at pid 1, so none of these ids could be reached.
    if (!parentPid || *parentPid == childPid || *parentPid <= 1) return std::nullopt;
    return SessionStamp{std::move(*sessionID), *parentPid};
}

// Whether an ancestor that is not the stamped parent lets the walk go on.
using AncestorTest = bool (*)(std::int32_t ancestor, const ProcessFacts& facts);

bool anyAncestor(std::int32_t, const ProcessFacts&) { return true; }

bool nothingButExecCodex(std::int32_t ancestor, const ProcessFacts& facts) {
    const std::optional<std::vector<std::string>> arguments = facts.arguments(ancestor);
    // Arguments that cannot be read might hide an interactive Codex, so the walk stops.
    if (!arguments) return false;
    return !CodexArgv::programIndex(*arguments) || CodexArgv::isExec(*arguments);
}

// Climbs from the child's parent until it meets the stamped pid. With child 500 below 400 below a
// stamped 300, 400 must pass the test and 300 is then matched. The match comes before the test, so
// the stamped parent itself need not pass it.
std::optional<Parent> walkToStampedParent(const ProcessGeneration& child, const SessionStamp& stamp,
                                          const ProcessFacts& facts, AncestorTest passes) {
    // Starting with the child makes a loop in the parent links end the walk, as does any pid met
    // twice.
    std::set<std::int32_t> visited{child.pid};
    std::optional<std::int32_t> current = facts.parentOf(child.pid);
    for (int examined = 0; examined < maximumAncestors; ++examined) {
        if (!current || *current <= 1 || !visited.insert(*current).second) return std::nullopt;
        if (*current == stamp.parentPid) {
            // The generation is read only now, to show that the process is alive and to get its
            // start. When either start is unreadable the age comparison is left out, and equal
            // starts are accepted.
            const std::optional<ProcessGeneration> parent = facts.live(*current);
            if (!parent) return std::nullopt;
            // A parent id that now names a process younger than the child was reused.
            if (parent->start && child.start && *parent->start > *child.start) return std::nullopt;
            return Parent{stamp.sessionID, *parent, child};
        }
        if (!passes(*current, facts)) return std::nullopt;
        current = facts.parentOf(*current);
    }
    return std::nullopt;
}

} // namespace

bool isPrintArgv(const std::vector<std::string>& arguments) {
    // The first element is the program and is skipped; the empty case keeps the iterator from
    // stepping past the end.
    return std::any_of(arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end(),
                       [](const std::string& element) { return element == "--print" || element == "-p"; });
}

std::optional<Parent> printChildParent(std::int32_t childPid, std::optional<std::string_view> entrypoint,
                                       const ProcessFacts& facts) {
    if (childPid < 2) return std::nullopt;
    const std::optional<ProcessGeneration> child = facts.live(childPid);
    if (!child) return std::nullopt;
    const std::optional<Environment> environment = facts.environment(childPid);
    if (!environment) return std::nullopt;
    const std::optional<SessionStamp> stamp = sessionStamp(*environment, childPid);
    if (!stamp) return std::nullopt;
    // The arguments are needed only when the entry point does not already show a headless run.
    if (!HeadlessRun::isHeadlessEntrypoint(entrypoint)) {
        const std::optional<std::vector<std::string>> arguments = facts.arguments(childPid);
        if (!arguments || !isPrintArgv(*arguments)) return std::nullopt;
    }
    // Whatever stands between a print run and its session, such as a shell, does not matter.
    return walkToStampedParent(*child, *stamp, facts, anyAncestor);
}

std::optional<Parent> codexExecParent(std::int32_t childPid, const ProcessFacts& facts) {
    if (childPid < 2) return std::nullopt;
    const std::optional<ProcessGeneration> child = facts.live(childPid);
    if (!child) return std::nullopt;
    const std::optional<std::vector<std::string>> arguments = facts.arguments(childPid);
    // Checked before the environment is read, so other processes cost one lookup less.
    if (!arguments || !CodexArgv::isExec(*arguments)) return std::nullopt;
    const std::optional<Environment> environment = facts.environment(childPid);
    if (!environment) return std::nullopt;
    const std::optional<SessionStamp> stamp = sessionStamp(*environment, childPid);
    if (!stamp) return std::nullopt;
    return walkToStampedParent(*child, *stamp, facts, nothingButExecCodex);
}

} // namespace torvel::ClaudeChildLink
