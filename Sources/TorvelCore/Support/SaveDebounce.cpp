/*
 * Keeps only the first waiting request's time: with quiet 2 and ceiling 10, requests at 0 and 9
 * give 2 and 10.
 */
#include "TorvelCore/Support/SaveDebounce.h"

#include <algorithm>

namespace torvel {

double SaveDebounce::request(double now) {
    if (!firstWaiting) firstWaiting = now;
    return std::min(now + quiet, *firstWaiting + ceiling);
}

} // namespace torvel
