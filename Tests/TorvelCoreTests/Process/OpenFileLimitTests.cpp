#include "TorvelCore/Process/OpenFileLimit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace torvel {

TEST(OpenFileLimit, theSoftLimitIsRaisedToTheHardOne) {
    rlimit original{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &original), 0);
    // Lowered first, as a login session's default would leave it; a soft limit can always go back up.
    rlimit lowered = original;
    lowered.rlim_cur = std::min<rlim_t>(original.rlim_max, 256);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);

    EXPECT_EQ(OpenFileLimit::raiseSoftToHard(), original.rlim_max);
    rlimit raised{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &raised), 0);
    EXPECT_EQ(raised.rlim_cur, original.rlim_max);
    EXPECT_EQ(raised.rlim_max, original.rlim_max);

    ::setrlimit(RLIMIT_NOFILE, &original);
}

} // namespace torvel
