#include "Torvel/Done/DoneRecordLogFile.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

DoneRecordLogFile DoneRecordLogFile::standIn() {
    DoneRecordLogFile file;
    file.open = [](const std::string&, std::size_t) -> std::shared_ptr<DoneRecordLog> {
        logStandInOnce("done record log file");
        return nullptr;
    };
    return file;
}

} // namespace torvel
