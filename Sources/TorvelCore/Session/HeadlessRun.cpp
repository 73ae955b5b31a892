#include "TorvelCore/Session/HeadlessRun.h"

#include "TorvelCore/Text/Text.h"

namespace torvel::HeadlessRun {

bool isHeadless(const SessionSnapshot& session) {
    if (session.entrypoint) {
        const std::string entrypoint = Text::trimmed(*session.entrypoint);
        if (entrypoint == "sdk-cli" || entrypoint == "sdk-ts" || entrypoint == "sdk-py") return true;
    }
    return session.source == "codex" && session.codexOriginator && Text::trimmed(*session.codexOriginator) == "codex_exec";
}

} // namespace torvel::HeadlessRun
