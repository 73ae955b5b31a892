/*
 * Lifts the soft descriptor limit to the hard one, and gives 0 when the limits cannot even be
 * read.
 */
#include "TorvelCore/Process/OpenFileLimit.h"

namespace torvel::OpenFileLimit {

rlim_t raiseSoftToHard() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
    if (limit.rlim_cur == limit.rlim_max) return limit.rlim_cur;
    const rlim_t before = limit.rlim_cur;
    limit.rlim_cur = limit.rlim_max;
    return ::setrlimit(RLIMIT_NOFILE, &limit) == 0 ? limit.rlim_cur : before;
}

} // namespace torvel::OpenFileLimit
