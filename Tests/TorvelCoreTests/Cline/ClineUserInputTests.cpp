/*
 * Checks that ClineUserInput::promptText takes typed text out of its user_input tag, trimming the
 * white space at both ends but keeping inner line breaks.
 */
#include "TorvelCore/Cline/ClineUserInput.h"

#include <gtest/gtest.h>

#include <utility>

using namespace torvel;

TEST(ClineUserInput, takesTheTypedTextOutOfItsModeTag) {
    // A tag that is missing, unclosed or merely begins alike leaves the text as it was.
    const std::pair<const char*, const char*> cases[] = {
        {"<user_input mode=\"act\">Say hello please</user_input>", "Say hello please"},
        {"  <user_input mode=\"plan\">\n two lines\n of it \n</user_input>\n", "two lines\n of it"},
        {"<user_input>bare</user_input>", "bare"},
        {"no tag at all", "no tag at all"},
        {"<user_inputs>other tag</user_inputs>", "<user_inputs>other tag</user_inputs>"},
        {"<user_input mode=\"act\">unclosed", "<user_input mode=\"act\">unclosed"},
        {"<user_input mode=\"act\"></user_input>", ""},
    };
    for (const auto& [text, typed] : cases) EXPECT_EQ(ClineUserInput::promptText(text), typed) << text;
}
