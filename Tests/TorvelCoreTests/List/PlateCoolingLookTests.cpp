#include "TorvelCore/List/PlateCoolingLook.h"

#include <gtest/gtest.h>

namespace torvel::SessionListView {
namespace {

TEST(PlateCoolingLook, fadesACoolingCardByItsWarmthAndKeepsThePointerOffIt) {
    struct Case {
        bool cooling;
        double warmth;
        PlateCoolingLook look;
    };
    const Case cases[] = {
        {false, 1.0, {1.0, 1.0, true}},
        {false, 0.0, {1.0, 1.0, true}},  // no row: the warmth does not matter
        {true, 1.0, {1.0, 1.0, false}},  // just answered, still warm, yet no longer clickable
        {true, 0.0, {0.15, 0.5, false}},
        {true, -2.0, {0.15, 0.5, false}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(::testing::Message() << testCase.cooling << " " << testCase.warmth);
        EXPECT_EQ(PlateCoolingLook::make(testCase.cooling, testCase.warmth), testCase.look);
    }
}

} // namespace
} // namespace torvel::SessionListView
