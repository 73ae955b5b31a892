#pragma once

#include <sys/resource.h>

namespace torvel::OpenFileLimit {

// Raises this process's soft limit on open descriptors to its hard limit: every hook event holds
// one while it is read or held, and a default soft limit of 1024 (or less) is soon spent. The
// soft limit afterwards; the old one when it could not be raised.
rlim_t raiseSoftToHard();

} // namespace torvel::OpenFileLimit
