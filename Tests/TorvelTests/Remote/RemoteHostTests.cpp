#include "Torvel/Remote/RemoteHost.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

RemoteHost sampleHost() {
    RemoteHost host;
    host.id = "6F1C2B2E-1D3A-4C55-9E7A-0B3F1C2D4E5F";
    host.name = "Build box";
    host.host = "build.example";
    host.user = "ada";
    host.identityFile = "~/.ssh/id_build";
    host.autoConnect = true;
    host.authSocket = "~/agent.sock";
    host.cwdFilter = "/srv/app, /home/ada/work";
    return host;
}

TEST(RemoteHost, sshTargetTrimsUserAndHostAndRefusesOptionLikeTargets) {
    struct Case {
        std::string user;
        std::string host;
        std::string target;
        bool usable;
    };
    const std::vector<Case> cases = {
        {" ada\t", "build.example\n", "ada@build.example", true},
        {"", "build.example", "build.example", true},
        {"\n ", "  10.0.0.7 ", "10.0.0.7", true},
        {"", "   ", "", false},
        {"", "", "", false},
        {"ada", " ", "ada@", true},
        {"", " -oProxyCommand=touch /tmp/x", "-oProxyCommand=touch /tmp/x", false},
        {"-F/tmp/config", "build.example", "-F/tmp/config@build.example", false},
    };
    for (const Case& c : cases) {
        RemoteHost host = sampleHost();
        host.user = c.user;
        host.host = c.host;
        EXPECT_EQ(host.sshTarget(), c.target) << "user='" << c.user << "' host='" << c.host << "'";
        EXPECT_EQ(host.hasUsableSSHTarget(), c.usable) << c.target;
    }
}

TEST(RemoteHost, writesThePortOnlyWhenPresentAndReadsBackWhatItWrote) {
    RemoteHost withoutPort = sampleHost();
    RemoteHost withPort = sampleHost();
    withPort.port = 2222;

    const JSON plain = withoutPort.toJSON();
    EXPECT_FALSE(plain.contains("port"));
    for (const char* key : {"id", "name", "host", "user", "identityFile", "autoConnect", "authSocket", "cwdFilter"}) {
        EXPECT_TRUE(plain.contains(key)) << key;
    }
    const JSON ported = withPort.toJSON();
    ASSERT_TRUE(ported.contains("port"));
    EXPECT_TRUE(ported["port"].is_number_integer());
    EXPECT_EQ(ported["port"], 2222);

    // Through text, as the stored document goes.
    EXPECT_EQ(RemoteHost::fromJSON(JSON::parse(plain.dump())), withoutPort);
    EXPECT_EQ(RemoteHost::fromJSON(JSON::parse(ported.dump())), withPort);
}

TEST(RemoteHost, decodingFillsOptionalKeysAndRefusesMissingOrMistypedOnes) {
    const JSON complete = {{"id", "A"},           {"name", "n"},        {"host", "h"},
                           {"user", "u"},         {"identityFile", ""}, {"autoConnect", false},
                           {"authSocket", "/s"},  {"cwdFilter", "/w"},  {"port", 22}};
    struct Case {
        const char* label;
        std::function<void(JSON&)> edit;
        std::optional<RemoteHost> expected;  // none: a decoding error
    };
    RemoteHost full;
    full.id = "A";
    full.name = "n";
    full.host = "h";
    full.user = "u";
    full.port = 22;
    full.authSocket = "/s";
    full.cwdFilter = "/w";
    RemoteHost bare = full;
    bare.authSocket = "";
    bare.cwdFilter = "";
    RemoteHost portless = full;
    portless.port = std::nullopt;

    const std::vector<Case> cases = {
        {"complete", [](JSON&) {}, full},
        {"unknown keys ignored", [](JSON& o) { o["colour"] = "teal"; }, full},
        {"no authSocket or cwdFilter", [](JSON& o) { o.erase("authSocket"); o.erase("cwdFilter"); }, bare},
        {"null authSocket and cwdFilter", [](JSON& o) { o["authSocket"] = nullptr; o["cwdFilter"] = nullptr; }, bare},
        {"no port", [](JSON& o) { o.erase("port"); }, portless},
        {"null port", [](JSON& o) { o["port"] = nullptr; }, portless},
        {"no autoConnect", [](JSON& o) { o.erase("autoConnect"); }, std::nullopt},
        {"no identityFile", [](JSON& o) { o.erase("identityFile"); }, std::nullopt},
        {"numeric id", [](JSON& o) { o["id"] = 7; }, std::nullopt},
        {"autoConnect as text", [](JSON& o) { o["autoConnect"] = "true"; }, std::nullopt},
        {"port as text", [](JSON& o) { o["port"] = "22"; }, std::nullopt},
        {"fractional port", [](JSON& o) { o["port"] = 22.5; }, std::nullopt},
        {"port beyond an int", [](JSON& o) { o["port"] = 4294967318LL; }, std::nullopt},
        {"cwdFilter as a list", [](JSON& o) { o["cwdFilter"] = JSON::array({"/w"}); }, std::nullopt},
    };
    for (const Case& c : cases) {
        JSON object = complete;
        c.edit(object);
        EXPECT_EQ(RemoteHost::fromJSON(object), c.expected) << c.label;
    }
    EXPECT_EQ(RemoteHost::fromJSON(JSON::array()), std::nullopt);
}

} // namespace
} // namespace torvel
