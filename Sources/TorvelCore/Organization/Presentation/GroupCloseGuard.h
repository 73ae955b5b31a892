#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// Tells a group close (a host app or the herdr daemon going away, or several cards ending
// together) from ordinary endings, so such exits do not flood the panel with done cards. It
// remembers one minute of endings, departed hosts, the done cards it let through and a closed
// herdr stream. A plain value that never reads the clock: every operation takes the time.
struct GroupCloseGuard {
    // Where a session runs: a herdr pane, or a host application by its bundle identifier.
    class Host {
    public:
        static Host herdr() { return Host(std::nullopt); }
        static Host app(std::string bundleId) { return Host(std::move(bundleId)); }

        bool isHerdr() const { return !bundleId_; }
        // The application's bundle identifier; none for herdr.
        const std::optional<std::string>& bundleId() const { return bundleId_; }

        // Herdr orders before every app host.
        auto operator<=>(const Host&) const = default;
        bool operator==(const Host&) const = default;

    private:
        explicit Host(std::optional<std::string> bundleId) : bundleId_(std::move(bundleId)) {}
        std::optional<std::string> bundleId_;
    };

    // A done card the guard let through.
    struct Mint {
        TimePoint at{};
        bool declared = false;  // the session declared itself done
        std::vector<Host> hosts;

        bool operator==(const Mint&) const = default;
    };

    // The herdr event stream closed; waits for a verdict on the daemon behind it.
    struct StreamClosure {
        TimePoint at{};
        std::int32_t daemonPid = 0;

        bool operator==(const StreamClosure&) const = default;
    };

    static constexpr double simultaneity = 5;
    static constexpr int threshold = 3;
    static constexpr double hostGoneWindow = 60;
    static constexpr double inFlight = 10;
    static constexpr std::string_view herdrPaneKey = "HERDR_PANE_ID";

    std::map<std::string, TimePoint> endings;        // not revived, first noted time
    std::map<std::string, TimePoint> formerEndings;  // sessions that came back; still count for groups
    std::map<Host, TimePoint> hostsGone;
    std::map<std::string, Mint> mints;
    std::optional<StreamClosure> streamClosure;

    bool operator==(const GroupCloseGuard&) const = default;

    // A second ending of the same id keeps the first time.
    void noteEnding(const std::string& id, TimePoint at);
    // A session back more than `inFlight` after its ending had really come back.
    void noteRevived(const std::string& id, TimePoint at);
    void noteHostGone(const Host& host, TimePoint at);
    void noteMinted(const std::string& id, bool declared, const std::vector<Host>& hosts, TimePoint at);
    bool refuses(const std::string& id, bool declared, const std::vector<Host>& hosts, TimePoint at) const;
    // Some `simultaneity` window holding the session's ending holds `threshold` endings.
    bool endedInAGroup(const std::string& id, TimePoint at) const;
    // The ids of mints that now look like a group close, ascending; they are forgotten.
    std::vector<std::string> takeBack(TimePoint at);
    void noteStreamClosed(std::int32_t daemonPid, TimePoint at);
    std::optional<std::int32_t> daemonAwaitingVerdict(TimePoint at) const;
    // A dead daemon counts herdr as gone from the moment its stream closed.
    void noteDaemonVerdict(bool alive, TimePoint at);

    // Herdr first when the session runs in a herdr pane, then its terminal application.
    static std::vector<Host> hosts(const SessionSnapshot& of);

private:
    // Forgets every record older than `hostGoneWindow` before `at`.
    void prune(TimePoint at);
};

} // namespace torvel
