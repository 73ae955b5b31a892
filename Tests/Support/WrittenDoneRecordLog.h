#pragma once

#include "Support/TemporaryFolder.h"
#include "TorvelCore/Status/Done/DoneRecordLog.h"
#include "TorvelCore/Support/JSON.h"

#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace torvel::testing {

// A real done record log writing into a fresh folder, and what it wrote, read back.
class WrittenDoneRecordLog {
public:
    explicit WrittenDoneRecordLog(std::int64_t maximumBytes = 8'388'608)
        : log(true, folder.file("record/done-record.jsonl"), maximumBytes) {}

    TemporaryFolder folder{"torvel-done-record"};
    DoneRecordLog log;

    std::string path() const { return log.path(); }

    std::vector<JSON> rows() const {
        std::vector<JSON> out;
        std::ifstream in(path(), std::ios::binary);
        for (std::string line; std::getline(in, line);) out.push_back(JSON::parse(line));
        return out;
    }

    std::vector<std::string> kinds() const {
        std::vector<std::string> out;
        for (const JSON& row : rows()) out.push_back(row.at("kind").get<std::string>());
        return out;
    }

    // Each row as "kind@id", naming the session by whichever of `ids` its pseudonym belongs to.
    std::vector<std::string> kindsOf(std::initializer_list<std::string> ids) const {
        std::vector<std::string> out;
        for (const JSON& row : rows()) {
            std::string who = "?";
            for (const std::string& id : ids) {
                if (row.at("session") == DoneRecordLog::token(id, log.run())) who = id;
            }
            out.push_back(row.at("kind").get<std::string>() + "@" + who);
        }
        return out;
    }
};

} // namespace torvel::testing
