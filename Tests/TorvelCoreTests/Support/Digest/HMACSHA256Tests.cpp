#include "TorvelCore/Support/Digest/HMACSHA256.h"
#include "TorvelCore/Support/Digest/LowercaseHex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvel;

namespace {

std::string repeated(char byte, std::size_t count) { return std::string(count, byte); }

} // namespace

// RFC 4231's test cases: short and long keys (a key above the 64-byte block is hashed first), and
// data that fills more than one block.
TEST(HMACSHA256, givesTheStandardCodes) {
    struct Case {
        std::string key;
        std::string message;
        std::string code;  // a prefix of the hex code: case 5 is checked truncated to 128 bits
    };
    std::string counting;
    for (char byte = 1; byte <= 25; ++byte) counting += byte;
    const std::vector<Case> cases = {
        {repeated('\x0b', 20), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {repeated('\xaa', 20), repeated('\xdd', 50), "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {counting, repeated('\xcd', 50), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        {repeated('\x0c', 20), "Test With Truncation", "a3b6167473100ee06e0c796c2955552b"},
        {repeated('\xaa', 131), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {repeated('\xaa', 131),
         "This is a test using a larger than block-size key and a larger than block-size data. The key needs to be "
         "hashed before being used by the HMAC algorithm.",
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(lowercaseHex(HMACSHA256::authenticationCode(c.message, c.key)).substr(0, c.code.size()), c.code);
    }
}
