/*
 * Judges whether a process belongs to a given agent by looking for known fragments in its path and
 * arguments. A table built on first use holds one row per source, put together from literal
 * fragments and the helpers for Linux and npm install places. accepts finds the row, then weighs
 * the evidence in turn: the resolver's own match, the executable path, the process title and last
 * the arguments. The first hit settles it, and a process that offers none of these is refused.
 */
#include "TorvelCore/Liveness/AgentSignatures.h"

#include "TorvelCore/Process/CLIProcessResolver.h"
#include "TorvelCore/Process/ProcessSearch.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <initializer_list>

namespace torvel::AgentSignatures {

namespace {

// Where a command-line tool named `name` is installed on Linux.
std::vector<std::string> linuxBinaries(std::initializer_list<std::string_view> names) {
    // The fragments are searched for anywhere in a path, so "/.local/bin/" needs no home folder in
    // front: "/.local/bin/codex" is found in "/home/me/.local/bin/codex". Each name yields three
    // entries, so two names give six.
    std::vector<std::string> paths;
    for (std::string_view name : names) {
        for (std::string_view folder : {"/.local/bin/", "/usr/bin/", "/usr/local/bin/"}) {
            paths.push_back(std::string(folder) + std::string(name));
        }
    }
    return paths;
}

// A package run by node from any of npm's global prefixes (/usr/lib, /usr/local/lib, ~/.npm-global
// and the version managers all end in node_modules).
std::vector<std::string> npmPackages(std::initializer_list<std::string_view> packages) {
    // The closing slash makes the package name match as a whole folder:
    // "/node_modules/opencode-ai/" is not found in a path through
    // "/node_modules/opencode-ai-extra/".
    std::vector<std::string> arguments;
    for (std::string_view package : packages) arguments.push_back("/node_modules/" + std::string(package) + "/");
    return arguments;
}

// Lists are appended in the order given and duplicates stay. Neither affects a match, since one
// hit anywhere in the list is enough.
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> lists) {
    std::vector<std::string> all;
    for (const std::vector<std::string>& list : lists) all.insert(all.end(), list.begin(), list.end());
    return all;
}

// Path and argument fragments must be written in lower case, because accepts lowers the process's
// text but not the fragments; a capital letter here would never match. Process titles are handed
// on exactly as written.
std::vector<AgentSignature> makeTable() {
    using List = std::vector<std::string>;
    // Each row gives the source, the path fragments, the argument fragments and optionally the
    // titles. Rows may overlap: "cursor" and "cursor-cli" both list the cursor-agent folders, so
    // one process can be accepted for both. The table therefore confirms a source that is already
    // assumed and cannot tell which one a process belongs to. An empty argument list means that
    // arguments never identify that agent by fragment.
    return {
        {"claude", joined({List{"/.local/share/claude/versions/"}, linuxBinaries({"claude"})}),
         npmPackages({"@anthropic-ai/claude-code"})},
        {"codex", joined({List{"/.codex/packages/standalone/releases/"}, linuxBinaries({"codex"})}),
         npmPackages({"@openai/codex"})},
        {"gemini", linuxBinaries({"gemini"}),
         joined({List{"/gemini-cli/bundle/gemini.js", "/opt/homebrew/bin/gemini"}, npmPackages({"@google/gemini-cli"})})},
        {"cursor",
         joined({List{"/cursor.app/contents/macos/cursor", "/cursor.app/contents/frameworks/cursor helper",
                      "/.local/share/cursor-agent/versions/"},
                 linuxBinaries({"cursor-agent"})}),
         List{"/cursor-agent/index.js"}},
        {"cursor-cli", joined({List{"/.local/share/cursor-agent/versions/"}, linuxBinaries({"cursor-agent"})}),
         List{"/cursor-agent/index.js"}},
        {"trae", List{"/trae.app/contents/macos/trae", "/trae.app/contents/frameworks/trae helper", "/.trae/"},
         List{"/opt/homebrew/bin/trae", "/.trae/"}},
        {"traecn", List{"/traecn.app/contents/macos/trae", "/trae-cn.app/contents/macos/trae", "/.traecn/", "/.trae-cn/"},
         List{"/opt/homebrew/bin/traecn", "/opt/homebrew/bin/trae-cn", "/.traecn/", "/.trae-cn/"}},
        {"traecli",
         joined({List{"/opt/homebrew/bin/coco", "/opt/homebrew/bin/traecli"}, linuxBinaries({"coco", "traecli"})}),
         joined({List{"/opt/homebrew/bin/coco", "/opt/homebrew/bin/traecli"}, linuxBinaries({"coco", "traecli"})})},
        {"copilot", joined({List{"/@github/copilot-linux"}, linuxBinaries({"copilot"})}),
         joined({List{"/@github/copilot/npm-loader.js", "/opt/homebrew/bin/copilot"}, npmPackages({"@github/copilot"})})},
        {"qoder", List{"/qoder.app/contents/macos/electron", "/qoder.app/contents/frameworks/qoder helper", "/.qoder/bin/qodercli/"},
         List{}},
        {"qoder-cli", joined({List{"/.qoder/bin/qodercli/", "/@qoder-ai/qodercli"}, linuxBinaries({"qodercli"})}),
         joined({List{"/opt/homebrew/bin/qodercli"}, linuxBinaries({"qodercli"})})},
        {"qoderwork", List{"/qoderwork.app/contents/"}, List{}},
        {"droid", joined({List{"/factory.app/contents/macos/electron", "/factory.app/contents/frameworks/factory helper"},
                          linuxBinaries({"droid"})}),
         List{}},
        {"codebuddy", joined({List{"/codebuddy.app/contents/macos/electron", "/codebuddy.app/contents/frameworks/codebuddy helper"},
                              linuxBinaries({"codebuddy"})}),
         joined({List{"/@tencent-ai/codebuddy-code/bin/codebuddy", "/opt/homebrew/bin/codebuddy"},
                 npmPackages({"@tencent-ai/codebuddy-code"})})},
        {"codybuddycn",
         List{"/codebuddycn.app/contents/macos/electron", "/codebuddycn.app/contents/frameworks/codebuddycn helper",
              "/.codybuddycn/", "/.codebuddycn/"},
         List{"/.codybuddycn/", "/.codebuddycn/", "/opt/homebrew/bin/codybuddycn", "/opt/homebrew/bin/codebuddycn"}},
        {"stepfun", List{"/stepfun.app/contents/macos/stepfun", "/.stepfun/"}, List{"/opt/homebrew/bin/stepfun", "/.stepfun/"}},
        {"opencode",
         joined({List{"/opencode.app/contents/macos/opencode", "/opencode.app/contents/macos/opencode-cli",
                      "/.opencode/bin/opencode", "/node_modules/opencode-ai/bin/opencode"},
                 linuxBinaries({"opencode"})}),
         npmPackages({"opencode-ai"})},
        {"antigravity",
         List{"/.antigravity/antigravity/bin/antigravity", "/antigravity.app/contents/macos/antigravity"},
         List{"/.antigravity/antigravity/bin/antigravity"}},
        {"google-antigravity", List{"/antigravity.app/contents/macos/", "/bin/agy"},
         List{"/google-antigravity/", "/antigravity-cli/", "/bin/agy"}},
        {"workbuddy", List{"/workbuddy.app/contents/macos/workbuddy", "/.workbuddy/"},
         List{"/opt/homebrew/bin/workbuddy", "/.workbuddy/"}},
        {"hermes", joined({List{"/hermes.app/contents/macos/hermes", "/.hermes/hermes-agent/"}, linuxBinaries({"hermes"})}),
         List{"/.local/bin/hermes", "/.hermes/"}},
        {"qwen", joined({List{"/.bun/bin/qwen"}, linuxBinaries({"qwen"})}),
         joined({List{"/@qwen-code/qwen-code/", "/.qwen/"}})},
        // npm's Kimi Code CLI is node, renamed to "kimi-code".
        {"kimi", joined({List{"/.kimi-code/bin/kimi", "/.local/share/uv/tools/kimi-cli/"}, linuxBinaries({"kimi"})}),
         List{"/kimi-cli/", "kimi_cli", "/.kimi-code/"}, List{"kimi-code"}},
        {"pi", joined({List{"/pi-coding-agent/", "/bin/pi", "/bin/omp"}, linuxBinaries({"pi", "omp"})}),
         List{"pi-coding-agent", "/.local/bin/omp"}},
        {"zcode", List{"/zcode.app/contents/"}, List{}},
    };
}

// The caller must have lowered the text already. No fragment may be an empty string, since that is
// found in every text and would accept any process; an empty list, by contrast, matches nothing.
bool containsAny(const std::string& lowered, const std::vector<std::string>& needles) {
    return std::any_of(needles.begin(), needles.end(),
                       [&](const std::string& needle) { return lowered.find(needle) != std::string::npos; });
}

} // namespace

// Built on the first call and never freed, so the pointers that signature() hands out stay valid
// until the process ends.
const std::vector<AgentSignature>& table() {
    static const std::vector<AgentSignature>* const signatures = new std::vector<AgentSignature>(makeTable());
    return *signatures;
}

// The comparison is exact, case included. The first row with the source wins, so a second row of
// the same name would never be reached.
const AgentSignature* signature(std::string_view source) {
    for (const AgentSignature& entry : table()) {
        if (entry.source == source) return &entry;
    }
    return nullptr;
}

bool accepts(std::string_view source, const std::optional<std::string>& executablePath,
             const std::optional<std::vector<std::string>>& arguments) {
    // The name is tried as given first, so a source with a row of its own keeps it; normalising is
    // only the fallback for names the table does not list.
    const AgentSignature* entry = signature(source);
    if (!entry) {
        const std::optional<std::string> normalized = SessionSnapshot::normalizedSupportedSource(source);
        if (normalized) entry = signature(*normalized);
    }
    if (!entry) return false;
    // An empty path is treated like a missing one here. The resolver is asked about the source as
    // the caller spelled it, not the normalised name that may have found the row.
    if (executablePath && !executablePath->empty()) {
        // The executable answers the agent's name, or node runs a script of that name (npm's bin link
        // under any prefix).
        if (CLIProcessResolver::sourceMatchesProcess(AncestryEntry{.executablePath = executablePath, .arguments = arguments},
                                                     source)) {
            return true;
        }
        if (containsAny(Text::lowercased(*executablePath), entry->pathSubstrings)) return true;
    }
    // From here on only the arguments can still decide, and this check is what allows them to be
    // dereferenced below.
    if (!arguments) return false;
    // Only the "kimi" row lists a title; for the other rows the list passed here is empty.
    if (executablePath && ProcessSearch::isTitled(*executablePath, *arguments, entry->processTitles)) return true;
    // Each argument is searched on its own, so a fragment cannot span two of them. Node running
    // "/usr/lib/node_modules/@openai/codex/bin/codex.js" is accepted for "codex" through
    // "/node_modules/@openai/codex/", whichever position the script has.
    return std::any_of(arguments->begin(), arguments->end(), [&](const std::string& argument) {
        return containsAny(Text::lowercased(argument), entry->argumentSubstrings);
    });
}

} // namespace torvel::AgentSignatures
