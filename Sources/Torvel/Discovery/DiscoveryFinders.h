#pragma once

#include "Torvel/Discovery/DiscoveryScanResult.h"
#include "TorvelCore/Discovery/CodexAppWitness.h"
#include "TorvelCore/Discovery/DiscoveredSession.h"
#include "TorvelCore/Discovery/DiscoveryHost.h"

#include <set>
#include <string>
#include <vector>

// The agents' finders, in the order their finds are merged, over one snapshot of the process table.
namespace torvel::DiscoveryFinders {

// This machine's processes and home folder.
DiscoveryHost systemHost();

// This machine's processes as the Codex desktop-app verdict reads them; any thread.
CodexAppWitnessRules::ProcessFacts codexAppFacts();

// The sources that have a finder, in order.
const std::vector<std::string>& sources();

// Every enabled source's finds, reading each process's path and arguments once, from the
// process table in force. Any thread.
std::vector<DiscoveredSession> findDiscoveredSessions(const std::set<std::string>& enabledSources,
                                                      const DiscoveryHost& host = systemHost());

// The enabled sources, from the settings (main thread).
std::set<std::string> enabledSources();
bool coworkEnabled();

// What a scan takes from the store and settings, copied on the main thread.
struct ScanRequest {
    std::set<std::string> enabledSources;
    // Cards the inherited-environment walk leaves alone, and those whose guess it walks again.
    std::set<std::string> skipping;
    std::set<std::string> reAsking;
    // The Codex cards' thread ids, checked against the catalogue's archive.
    std::set<std::string> catalogueThreadIds;
    bool coworkEnabled = false;
};

// One whole scan over one snapshot of the process table: the finders, the inherited-environment
// walk over their Codex finds, the catalogue's archive check and the Cowork presence. Off the main
// thread.
DiscoveryScanResult runScan(const ScanRequest& request);

} // namespace torvel::DiscoveryFinders
