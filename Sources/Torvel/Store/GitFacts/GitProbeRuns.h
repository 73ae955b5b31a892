#pragma once

#include "Torvel/Git/GitFactsReader.h"

#include <QObject>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace torvel {

// The git probes the cards ask for, run off the main thread one per folder and turn of the event
// loop: the cards that ask for one folder within a turn share a run, which starts after the last
// of them asked, so a burst of hook events over many cards of a few repositories runs git once
// per repository. Each folder runs on its own background task: a slow repository holds up no
// other. The results land on the main thread, for each card in the order it asked. Main thread only.
class GitProbeRuns : public QObject {
public:
    using Probe = std::function<GitFactsReader::ProbeResult(const std::string& cwd)>;
    using Land =
        std::function<void(const std::string& sessionId, const std::string& cwd, const GitFactsReader::ProbeResult& result)>;

    // `probe` gives the probe in force when a run starts; `land` takes each card's result.
    GitProbeRuns(std::function<Probe()> probe, Land land);

    void request(const std::string& sessionId, const std::string& cwd);

private:
    void startQueued();

    std::function<Probe()> probe;
    Land land;
    // Folder to the cards that asked for it this turn, each once, in the order they asked.
    std::map<std::string, std::vector<std::string>> queued;
};

} // namespace torvel
