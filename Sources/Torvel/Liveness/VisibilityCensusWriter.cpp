/*
 * Writes a finished census text under the fixed file name in the caller's directory and drops the
 * write's result.
 */
#include "Torvel/Liveness/VisibilityCensusWriter.h"

#include "TorvelCore/Support/AtomicFile.h"

namespace torvel::VisibilityCensusWriter {

void write(std::string_view census, const std::string& directory) {
    (void)AtomicFile::write(directory + "/" + std::string(fileName), census, 0600);
}

} // namespace torvel::VisibilityCensusWriter
