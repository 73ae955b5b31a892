#pragma once

#include "Support/FakeProcessTable.h"
#include "Support/TemporaryFolder.h"
#include "TorvelCore/Discovery/DiscoveredSession.h"
#include "TorvelCore/Process/ProcessTable.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <vector>

namespace torvel::testing {

// A temporary home, a fake process table bound for the fixture's life and a fixed "now", for
// finders: files are written with the ages the cases give.
struct DiscoveryFixture {
    TemporaryFolder home{"torvel-discovery"};
    FakeProcessTable processes;
    TimePoint now = timePointFromSecondsSince1970(1'800'000'000);
    ProcessTable::Binding binding{processes.reader()};

    DiscoveryHost host() const { return processes.host(home.path(), now); }
    TimePoint ago(double seconds) const { return addingSeconds(now, -seconds); }

    // Writes the file under home and sets its modification time `age` seconds before now.
    std::string write(const std::string& name, const std::string& content, double age) const {
        const std::string path = home.write(name, content);
        const TimePoint modified = ago(age);
        const SecondsAndNanoseconds parts = splitSinceEpoch(modified);
        const struct timespec times[2] = {{parts.seconds, static_cast<long>(parts.nanoseconds)},
                                          {parts.seconds, static_cast<long>(parts.nanoseconds)}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
        return path;
    }

    static std::vector<std::string> ids(const std::vector<DiscoveredSession>& sessions) {
        std::vector<std::string> found;
        for (const DiscoveredSession& session : sessions) found.push_back(session.sessionId);
        return found;
    }
};

} // namespace torvel::testing
