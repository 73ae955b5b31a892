/*
 * Keeps one bound-reader pointer per thread, with a never-deleted system reader as the fallback.
 */
#include "TorvelCore/Process/ProcessTable.h"

#include <utility>

namespace torvel::ProcessTable {

namespace {

thread_local const ProcessTableReader* current = nullptr;

} // namespace

const ProcessTableReader& reader() {
    if (current) return *current;
    static const ProcessTableReader* const systemReader = new ProcessTableReader(ProcessTableReader::system());
    return *systemReader;
}

Binding::Binding(ProcessTableReader reader) : bound(std::move(reader)), previous(current) { current = &bound; }

// Bindings must end on their own thread in reverse order, or current is left dangling.
Binding::~Binding() { current = previous; }

} // namespace torvel::ProcessTable
