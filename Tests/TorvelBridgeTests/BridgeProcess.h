#pragma once

#include <map>
#include <string>
#include <vector>

namespace torvel::testing {

// One run of the built bridge, started with exactly the given environment in a session of its own
// (so no controlling terminal leaks in from whoever runs the tests).
struct BridgeProcess {
    std::string executable;
    std::vector<std::string> arguments;   // after the program name
    std::map<std::string, std::string> environment;
    std::string workingDirectory = "/";
    std::string input;
    // Keeps standard input open (after `input`) until the bridge has ended.
    bool holdInputOpen = false;

    struct Outcome {
        std::string standardOutput;
        std::string standardError;
        int exitStatus = -1;          // -1 when the process did not exit normally
        double seconds = 0;           // from start to exit
    };

    // Gives up after 30 s and kills the bridge (the outcome then has no exit status).
    Outcome run() const;
};

} // namespace torvel::testing
