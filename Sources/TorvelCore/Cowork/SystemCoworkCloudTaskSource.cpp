/*
 * Answers the cloud task source interface by handing the cache reading to the task reader.
 */
#include "TorvelCore/Cowork/SystemCoworkCloudTaskSource.h"

#include "TorvelCore/Cowork/CoworkCloudTaskReader.h"

namespace torvel {

CoworkCloudReading SystemCoworkCloudTaskSource::reading(const ReactQueryCacheReading& from) const {
    return CoworkCloudTaskReader::reading(from);
}

} // namespace torvel
