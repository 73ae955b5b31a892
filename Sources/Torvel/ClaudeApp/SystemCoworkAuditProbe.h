#pragma once

#include "Torvel/ClaudeApp/CoworkAuditProbe.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// The local Cowork sessions under the desktop app's sessions folder: two levels of account and
// workspace folders, each scanned with its "agent" subfolder for "local_<id>" entries.
class SystemCoworkAuditProbe final : public CoworkAuditProbe {
public:
    static constexpr double freshnessWindow = 1800;

    // `<config home>/Claude/local-agent-mode-sessions`.
    static std::string sessionsRoot();

    SystemCoworkAuditProbe() : SystemCoworkAuditProbe(sessionsRoot()) {}
    explicit SystemCoworkAuditProbe(std::string root) : root(std::move(root)) {}

    std::vector<CoworkAuditSessionHandle> liveAuditSessions(TimePoint now) const override;

    // The first eight hexadecimal digits of a lower-case 8-4-4-4-12 uuid, the folder name an older
    // desktop app used; none for any other identifier.
    static std::optional<std::string> shortFolderName(std::string_view uuid);

    const std::string root;

private:
    static void appendSessions(const std::string& in, TimePoint now, std::vector<CoworkAuditSessionHandle>& to);
};

} // namespace torvel
