#include "TorvelCore/Process/ProcessTableReader.h"

#include <memory>

namespace torvel {

ProcessTableReader ProcessTableReader::over(ProcessReader reader) {
    const auto shared = std::make_shared<const ProcessReader>(std::move(reader));
    ProcessTableReader table;
    table.allPids = [shared] { return shared->allPIDs(); };
    table.executablePath = [shared](std::int32_t pid) { return shared->executablePath(pid); };
    table.arguments = [shared](std::int32_t pid) { return shared->arguments(pid); };
    return table;
}

ProcessTableReader ProcessTableReader::system() { return over(ProcessReader()); }

} // namespace torvel
