#include "TorvelCore/Discovery/CodexAppWitness.h"

#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <set>

namespace torvel::CodexAppWitnessRules {

namespace {

std::vector<std::string> components(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c != '/') {
            part += c;
            continue;
        }
        if (!part.empty()) parts.push_back(std::move(part));
        part.clear();
    }
    if (!part.empty()) parts.push_back(std::move(part));
    return parts;
}

struct BundleMatch {
    std::string bundle;
    const BundleLayout* layout = nullptr;
};

std::optional<BundleMatch> outerBundle(const std::string& executablePath, const BundleLayouts& layouts) {
    if (!Text::lowercased(executablePath).ends_with("/codex")) return std::nullopt;
    const std::vector<std::string> parts = components(PathString::standardized(executablePath, ""));
    std::string prefix;
    for (std::size_t at = 0; at < parts.size(); ++at) {
        prefix += "/" + parts[at];
        const std::string lower = Text::lowercased(parts[at]);
        if (lower.size() <= 4 || !lower.ends_with(".app")) continue;
        std::vector<std::string> rest;
        for (std::size_t next = at + 1; next < parts.size(); ++next) rest.push_back(Text::lowercased(parts[next]));
        for (const BundleLayout& layout : layouts) {
            if (layout.executableComponents == rest) return BundleMatch{prefix, &layout};
        }
    }
    return std::nullopt;
}

bool isLiveOwner(const std::optional<ProcessIdentity>& owner, const ProcessFacts& facts) {
    return owner && facts.isLive(*owner);
}

} // namespace

const BundleLayouts& codexAppBundleLayouts() {
    static const BundleLayouts none;
    return none;
}

std::optional<std::string> codexAppOuterBundle(const std::string& executablePath, const BundleLayouts& layouts) {
    std::optional<BundleMatch> match = outerBundle(executablePath, layouts);
    if (!match) return std::nullopt;
    return match->bundle;
}

bool isCodexAppBundleExecutablePath(const std::string& path, const BundleLayouts& layouts) {
    const std::optional<std::string> bundle = codexAppOuterBundle(path, layouts);
    if (!bundle) return false;
    std::string name = Text::lowercased(PathString::lastPathComponent(*bundle));
    name.resize(name.size() - 4);
    return name == "codex" || name == "chatgpt";
}

std::optional<std::string> codexAppMainExecutablePrefix(const std::string& resourcesExecutable,
                                                        const BundleLayouts& layouts) {
    const std::optional<BundleMatch> match = outerBundle(resourcesExecutable, layouts);
    if (!match) return std::nullopt;
    return Text::lowercased(PathString::appendingPathComponent(match->bundle, match->layout->mainExecutableFolder)) + "/";
}

CodexAppWitness codexAppWitnessVerdict(std::optional<std::int32_t> pid, const ProcessFacts& facts,
                                       const BundleLayouts& layouts) {
    if (!pid || *pid <= 0 || facts.isOwnAppServerChild(*pid)) return CodexAppWitness::undetermined;
    const std::optional<std::string> path = facts.executablePath(*pid);
    if (!path) return CodexAppWitness::undetermined;
    if (path->empty() || !isCodexAppBundleExecutablePath(*path, layouts)) return CodexAppWitness::notApp;
    const std::optional<std::string> prefix = codexAppMainExecutablePrefix(*path, layouts);
    if (!prefix) return CodexAppWitness::notApp;
    std::set<std::int32_t> visited{*pid};
    std::int32_t current = *pid;
    for (int step = 0; step < witnessWalkSteps; ++step) {
        const std::optional<std::int32_t> parent = facts.liveParentPid(current);
        if (!parent) return step == 0 ? CodexAppWitness::undetermined : CodexAppWitness::notApp;
        if (*parent <= 1 || !visited.insert(*parent).second) return CodexAppWitness::notApp;
        if (const std::optional<std::string> parentPath = facts.executablePath(*parent);
            parentPath && Text::lowercased(PathString::standardized(*parentPath, "")).starts_with(*prefix)) {
            return CodexAppWitness::app;
        }
        current = *parent;
    }
    return CodexAppWitness::notApp;
}

bool codexProcessLooksLikeTheApp(std::int32_t pid, const ProcessFacts& facts, const BundleLayouts& layouts) {
    if (pid <= 0 || facts.isOwnAppServerChild(pid)) return false;
    const std::optional<std::string> path = facts.executablePath(pid);
    return path && !path->empty() && isCodexAppBundleExecutablePath(*path, layouts);
}

std::optional<bool> codexAppBundleGuessStillHolds(const SessionSnapshot& on,
                                                  const std::optional<ProcessIdentity>& owningProcess,
                                                  const ProcessFacts& facts, const BundleLayouts& layouts) {
    if (on.source != "codex" || !on.codexAppBundleIsProcessGuess || !on.termBundleId) return std::nullopt;
    if (*on.termBundleId != codexAppBundleId) return std::nullopt;
    if (!isLiveOwner(owningProcess, facts)) return false;
    switch (codexAppWitnessVerdict(owningProcess->pid, facts, layouts)) {
    case CodexAppWitness::app: return true;
    case CodexAppWitness::notApp: return false;
    case CodexAppWitness::undetermined: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> codexAppBundleToStamp(const SessionSnapshot& on,
                                                 const std::optional<ProcessIdentity>& owningProcess,
                                                 const ProcessFacts& facts, const BundleLayouts& layouts) {
    if (on.termBundleId || on.source != "codex" || !isLiveOwner(owningProcess, facts) || owningProcess->pid <= 0) {
        return std::nullopt;
    }
    if (codexAppWitnessVerdict(owningProcess->pid, facts, layouts) != CodexAppWitness::app) return std::nullopt;
    return std::string(codexAppBundleId);
}

bool stampCodexAppBundleFromOwningProcess(SessionSnapshot& on, const std::optional<ProcessIdentity>& owningProcess,
                                          const ProcessFacts& facts, const BundleLayouts& layouts) {
    if (codexAppBundleGuessStillHolds(on, owningProcess, facts, layouts) == false) {
        on.termBundleId.reset();
        on.codexAppBundleIsProcessGuess = false;
        return true;
    }
    std::optional<std::string> bundle = codexAppBundleToStamp(on, owningProcess, facts, layouts);
    if (!bundle) return false;
    on.termBundleId = std::move(bundle);
    on.codexAppBundleIsProcessGuess = true;
    return true;
}

} // namespace torvel::CodexAppWitnessRules
