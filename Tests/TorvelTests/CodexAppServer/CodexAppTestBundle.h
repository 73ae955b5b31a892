#pragma once

#include "Support/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace torvel::testing {

// A folder standing in for the Codex desktop app's bundle, whose `codex` runs the stand-in
// app-server with the given rules and logs every line it reads.
class CodexAppTestBundle {
public:
    explicit CodexAppTestBundle(const std::vector<std::string>& rules = {}) : folder("torvel-codex-app") {
        const std::string bin = path() + "/Contents/Resources/codex-cli/bin";
        std::filesystem::create_directories(bin);
        std::string script = "#!/bin/sh\nexec '" + std::string(TORVEL_FAKE_CODEX_APP_SERVER) + "' --log '" + log() + "'";
        for (const std::string& rule : rules) script += " '" + rule + "'";
        script += " \"$@\"\n";
        std::ofstream(executable()) << script;
        std::filesystem::permissions(executable(), std::filesystem::perms::owner_all);
    }

    const std::string& path() const { return folder.path(); }
    std::string executable() const { return path() + "/Contents/Resources/codex-cli/bin/codex"; }
    std::string log() const { return path() + "/read.log"; }
    // Every line the stand-in read, in order.
    std::vector<std::string> linesRead() const {
        std::vector<std::string> lines;
        std::ifstream in(log());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

private:
    TemporaryFolder folder;
};

} // namespace torvel::testing
