#pragma once

#include "TorvelCore/Process/ProcessIdentity.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// Whether a process runs inside the Codex desktop app: one of its ancestors runs the app's main
// executable (`app`), none does (`notApp`), or it cannot be told (`undetermined`).
enum class CodexAppWitness { app, notApp, undetermined };

namespace CodexAppWitnessRules {

// Where a Codex executable sits inside the desktop app's bundle, and where the app's main
// executable sits beside it. Components are compared lower-cased.
struct BundleLayout {
    std::vector<std::string> executableComponents;   // below the ".app" folder
    std::string mainExecutableFolder;                // below the ".app" folder
};
using BundleLayouts = std::vector<BundleLayout>;

// The desktop app ships no Linux build, so no layout is known here and no path lies in its bundle.
const BundleLayouts& codexAppBundleLayouts();

inline constexpr std::string_view codexAppBundleId = "com.openai.codex";
// The parent walk stops after this many steps.
inline constexpr int witnessWalkSteps = 32;

// The ".app" folder around a Codex executable that sits in one of the layouts; none otherwise.
std::optional<std::string> codexAppOuterBundle(const std::string& executablePath,
                                               const BundleLayouts& layouts = codexAppBundleLayouts());
// The executable lies in a bundle named "Codex" or "ChatGPT".
bool isCodexAppBundleExecutablePath(const std::string& path, const BundleLayouts& layouts = codexAppBundleLayouts());
// The lower-cased folder prefix of the app's main executable, ending in "/".
std::optional<std::string> codexAppMainExecutablePrefix(const std::string& resourcesExecutable,
                                                        const BundleLayouts& layouts = codexAppBundleLayouts());

// The process facts the verdict reads; any thread.
struct ProcessFacts {
    std::function<std::optional<std::string>(std::int32_t pid)> executablePath;
    std::function<std::optional<std::int32_t>(std::int32_t pid)> liveParentPid;
    // One of the app-server children this app started itself.
    std::function<bool(std::int32_t pid)> isOwnAppServerChild;
    std::function<bool(const ProcessIdentity& identity)> isLive;
};

CodexAppWitness codexAppWitnessVerdict(std::optional<std::int32_t> pid, const ProcessFacts& facts,
                                       const BundleLayouts& layouts = codexAppBundleLayouts());
// The process's own executable lies in the app's bundle; no walk.
bool codexProcessLooksLikeTheApp(std::int32_t pid, const ProcessFacts& facts,
                                 const BundleLayouts& layouts = codexAppBundleLayouts());

// Whether a card's stamp guessed from its process still holds: none when the card carries no such
// guess or the verdict cannot tell.
std::optional<bool> codexAppBundleGuessStillHolds(const SessionSnapshot& on,
                                                  const std::optional<ProcessIdentity>& owningProcess,
                                                  const ProcessFacts& facts,
                                                  const BundleLayouts& layouts = codexAppBundleLayouts());
// The bundle identifier to stamp on a Codex card whose live process runs inside the app.
std::optional<std::string> codexAppBundleToStamp(const SessionSnapshot& on,
                                                 const std::optional<ProcessIdentity>& owningProcess,
                                                 const ProcessFacts& facts,
                                                 const BundleLayouts& layouts = codexAppBundleLayouts());
// Withdraws a guess that no longer holds, or stamps one; true when the card changed.
bool stampCodexAppBundleFromOwningProcess(SessionSnapshot& on, const std::optional<ProcessIdentity>& owningProcess,
                                          const ProcessFacts& facts,
                                          const BundleLayouts& layouts = codexAppBundleLayouts());

} // namespace CodexAppWitnessRules

} // namespace torvel
