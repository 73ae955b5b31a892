/*
 * Checks that text is compared in composed form, so that two spellings of the same accented word
 * are equal and neither sorts before the other.
 */
#include "TorvelCore/Organization/Document/OrganizationText.h"

#include <gtest/gtest.h>

using namespace torvel;

TEST(OrganizationText, comparesComposedText) {
    const std::string composed = "caf\u00E9";
    const std::string decomposed = "cafe\u0301";
    EXPECT_TRUE(OrganizationText::equal(composed, decomposed));
    EXPECT_FALSE(OrganizationText::ascending(composed, decomposed));
    EXPECT_FALSE(OrganizationText::ascending(decomposed, composed));
    // By raw bytes the decomposed text would come first, since its plain e precedes z.
    EXPECT_FALSE(OrganizationText::ascending(decomposed, "cafz")) << "composed, the e with acute sorts after z";
    EXPECT_TRUE(OrganizationText::ascending("Zed", "alpha")) << "upper case before lower case";
    EXPECT_FALSE(OrganizationText::equal("a", "b"));
}
