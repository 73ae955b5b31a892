#pragma once

#include "TorvelCore/Status/Done/DoneRecordLog.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace torvel {

// Opens the private done record log in its file.
struct DoneRecordLogFile {
    // None when the log cannot be kept.
    std::function<std::shared_ptr<DoneRecordLog>(const std::string& path, std::size_t maximumBytes)> open;

    // Until the log's file format exists no log is kept.
    static DoneRecordLogFile standIn();
};

} // namespace torvel
