#include "TorvelCore/Support/Digest/SHA1.h"
#include "TorvelCore/Support/Digest/LowercaseHex.h"

#include "TorvelCore/Support/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvel;

TEST(SHA1, givesTheStandardDigestsAcrossBlockBoundaries) {
    struct Case {
        std::string message;
        std::string digest;
    };
    // Lengths around 55/56 and 64 bytes change how the padding and length fill the last blocks.
    const std::vector<Case> cases = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {"The quick brown fox jumps over the lazy dog", "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12"},
        {std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
        {std::string(56, 'a'), "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
        {std::string(63, 'a'), "03f09f5b158a7a8cdad920bddc29b81c18a551f5"},
        {std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
        {std::string(65, 'a'), "11655326c708d70319be2610e8a57d9a5b959d3b"},
        {std::string(119, 'a'), "ee971065aaa017e0632a8ca6c77bb3bf8b1dfc56"},
        {std::string(120, 'a'), "f34c1488385346a55709ba056ddd08280dd4c6d6"},
        {std::string(128, 'a'), "ad5b3fdbcb526778c2839d2f151ea753995e26a0"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const auto& c : cases) EXPECT_EQ(lowercaseHex(SHA1::digest(c.message)), c.digest) << c.message.size() << " bytes";
}

TEST(SHA1, givesTheWebSocketAcceptValueOfTheSampleHandshake) {
    const auto digest = SHA1::digest("dGhlIHNhbXBsZSBub25jZQ==258EAFA5-E914-47DA-95CA-C5AB0DC85B11");
    EXPECT_EQ(Base64::encoded(Bytes(digest.begin(), digest.end())), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
}
