#pragma once

#include "TorvelCore/Process/ProcessTableReader.h"

namespace torvel::ProcessTable {

// The process-table reader in force on this thread: the one the innermost live `Binding` of the
// thread holds, else the system reader. A discovery scan binds one for its length, so that every
// finder it calls reads the table the same way.
const ProcessTableReader& reader();

// Puts a reader in force on the creating thread until it goes; bindings nest.
class Binding {
public:
    explicit Binding(ProcessTableReader reader);
    ~Binding();
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

private:
    ProcessTableReader bound;
    const ProcessTableReader* previous;
};

} // namespace torvel::ProcessTable
