#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/TorvelClock.h"

#include <gtest/gtest.h>

#include <memory>

using namespace torvel;

namespace {

class AgentSources : public ::testing::Test {
protected:
    void SetUp() override { previous = SessionSnapshot::customCLIConfigsProvider(); }
    void TearDown() override { SessionSnapshot::setCustomCLIConfigsProvider(previous); }

    static void install(std::string document) {
        SessionSnapshot::setCustomCLIConfigsProvider(
            [document = std::move(document)] { return std::optional<Bytes>(bytesOf(document)); });
    }

private:
    SessionSnapshot::CustomCLIConfigsProvider previous;
};

} // namespace

TEST_F(AgentSources, normalisesSpellingsToCanonicalIds) {
    struct Case {
        std::optional<std::string> raw;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {" \n ClAuDe \t\n", "claude"},
        {"FACTORY", "droid"},
        {"cursor-agent", "cursor-cli"},
        {"Cursor-Agent", "cursor-cli"},
        {"CURSORCLI", "cursor-cli"},
        {"antigravity-ide", "google-antigravity"},  // the alias wins over the "antigravity" prefix
        {"antigravity2", "antigravity"},
        {"google-antigravity-preview", "google-antigravity"},
        {"googleantigravity2", "google-antigravity"},
        {"codebuddycn", "codybuddycn"},
        {"codebuddycn-intl", "codybuddycn"},
        {"codybuddycn-intl", "codybuddycn"},
        {"traecli-nightly", "traecli"},
        {"trae-intl", "trae"},
        {"trae-cn", "traecn"},
        {"Trae CN", "traecn"},
        {"traecn-beta", "traecn"},
        {"qwen3", "qwen"},
        {"kimi_code_cli", "kimi"},
        {"kimi-k2", "kimi"},
        {"Hermes Agents", "hermes"},
        {"oh my pi", "pi"},
        {"omp", "pi"},
        {"z code", "zcode"},
        {"ag", "antigravity"},
        {"stepfun-desktop", "stepfun"},
        {"qoder work", "qoderwork"},
        // Ids without a prefix rule reject longer forms.
        {"claude-main", std::nullopt},
        {"codex-cli", std::nullopt},
        {"gemini-cli", std::nullopt},
        {"pi2", std::nullopt},
        {"copilot-chat", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SessionSnapshot::normalizedSupportedSource(c.raw), c.expected) << c.raw.value_or("<absent>");
    }
}

TEST_F(AgentSources, everyBuiltInIdIsItsOwnCanonicalFormAndHasALabel) {
    EXPECT_EQ(SessionSnapshot::supportedSources().size(), 30u);
    for (const std::string& id : SessionSnapshot::supportedSources()) {
        EXPECT_EQ(SessionSnapshot::normalizedSupportedSource(id), id);
        EXPECT_FALSE(SessionSnapshot::sourceDisplayLabel(id).empty()) << id;
    }
    const std::set<std::string> ideHosts = {"cursor", "trae",        "traecn",      "qoder",
                                            "codebuddy", "codybuddycn", "stepfun", "antigravity",
                                            "google-antigravity"};
    const std::set<std::string> ideCompletions = {"cursor", "cursor-cli", "qoder",     "qoder-cli",
                                                  "trae",   "traecn",     "codebuddy", "codybuddycn"};
    EXPECT_EQ(SessionSnapshot::ideHostSources(), ideHosts);
    EXPECT_EQ(SessionSnapshot::ideCompletionSources(), ideCompletions);
    EXPECT_EQ(SessionSnapshot::customCLIConfigsKey, "custom_cli_configs_v1");
}

TEST_F(AgentSources, labelsBuiltInIdsExactlyAndCapitalisesTheRest) {
    const std::pair<std::string, std::string> cases[] = {
        {"traecli", "Traecli"},
        {"cursor-cli", "Cursor CLI"},
        {"qoder-cli", "Qoder CLI"},
        {"kimi", "Kimi Code CLI"},
        {"qwen", "Qwen Code"},
        {"droid", "Factory"},
        {"claudechat", "Claude Chat"},
        {"codybuddycn", "CodyBuddyCN"},
        {"google-antigravity", "Google Antigravity"},
        {"copilot", "Copilot"},
        // The built-in table is matched case-sensitively and untrimmed.
        {"CLAUDECHAT", "Claudechat"},
        {"some tool", "Some Tool"},
        {"", ""},
    };
    for (const auto& [source, label] : cases) EXPECT_EQ(SessionSnapshot::sourceDisplayLabel(source), label) << source;
}

TEST_F(AgentSources, readsCustomAgentsFromTheDocument) {
    install(R"([{"name": "  My Tool \n", "source": "  MyTool ", "configPath": "~/.mytool/hooks.json",
                 "format": "json", "configKey": "hooks"}])");
    EXPECT_EQ(SessionSnapshot::loadCustomSources(), std::set<std::string>{"mytool"});
    EXPECT_EQ(SessionSnapshot::normalizedSupportedSource("MYTOOL"), "mytool");
    EXPECT_EQ(SessionSnapshot::normalizedSupportedSource(" mytool\n"), "mytool");
    EXPECT_EQ(SessionSnapshot::normalizedSupportedSource("mytool-2"), std::nullopt);
    EXPECT_EQ(SessionSnapshot::sourceDisplayLabel("mytool"), "My Tool");
    // The name lookup is by exact id.
    EXPECT_EQ(SessionSnapshot::sourceDisplayLabel("MyTool"), "Mytool");
}

TEST_F(AgentSources, customEntriesNeverShadowBuiltIns) {
    install(R"([{"source": "factory", "name": "My Factory"}, {"source": "claude", "name": "Not Claude"}])");
    EXPECT_EQ(SessionSnapshot::normalizedSupportedSource("factory"), "droid");
    EXPECT_EQ(SessionSnapshot::sourceDisplayLabel("claude"), "Claude");
    EXPECT_EQ(SessionSnapshot::sourceDisplayLabel("droid"), "Factory");
    // The raw id of the entry is still listed and labelled: it is just never reached by normalisation.
    EXPECT_EQ(SessionSnapshot::sourceDisplayLabel("factory"), "My Factory");
}

TEST_F(AgentSources, unusableDocumentsAndEntriesContributeNothing) {
    struct Case {
        const char* name;
        std::string document;
        std::set<std::string> sources;
        std::string labelOfTool;  // sourceDisplayLabel("tool")
    };
    const Case cases[] = {
        {"not JSON", "[{\"source\": \"tool\"", {}, "Tool"},
        {"an object at the top", R"({"source": "tool", "name": "T"})", {}, "Tool"},
        {"a scalar at the top", "42", {}, "Tool"},
        {"one string among objects", R"([{"source": "tool", "name": "T"}, "x"])", {}, "Tool"},
        {"a numeric source", R"([{"source": 7, "name": "Seven"}, {"source": "tool", "name": "T"}])", {"tool"}, "T"},
        {"a blank source", R"([{"source": "  ", "name": "Blank"}, {"source": "tool"}])", {"tool"}, "Tool"},
        {"an empty name", R"([{"source": "tool", "name": " \n"}])", {"tool"}, "Tool"},
        {"a numeric name", R"([{"source": "tool", "name": 3}])", {"tool"}, "Tool"},
        {"a missing name", R"([{"source": "Tool"}])", {"tool"}, "Tool"},
        {"the same source twice", R"([{"source": "tool", "name": "First"}, {"source": "TOOL", "name": "Second"}])",
         {"tool"}, "Second"},
        {"an empty array", "[]", {}, "Tool"},
    };
    for (const Case& c : cases) {
        install(c.document);
        EXPECT_EQ(SessionSnapshot::loadCustomSources(), c.sources) << c.name;
        EXPECT_EQ(SessionSnapshot::sourceDisplayLabel("tool"), c.labelOfTool) << c.name;
        EXPECT_EQ(SessionSnapshot::normalizedSupportedSource("tool"),
                  c.sources.empty() ? std::nullopt : std::optional<std::string>("tool"))
            << c.name;
    }
    SessionSnapshot::setCustomCLIConfigsProvider([] { return std::optional<Bytes>(); });
    EXPECT_TRUE(SessionSnapshot::loadCustomSources().empty());
}

TEST_F(AgentSources, seesAChangedDocumentAtTheNextCall) {
    auto document = std::make_shared<std::string>(R"([{"source": "alpha", "name": "Alpha One"}])");
    SessionSnapshot::setCustomCLIConfigsProvider([document] { return std::optional<Bytes>(bytesOf(*document)); });
    EXPECT_EQ(SessionSnapshot::normalizedSupportedSource("alpha"), "alpha");
    EXPECT_EQ(SessionSnapshot::sourceDisplayLabel("alpha"), "Alpha One");

    *document = R"([{"source": "beta", "name": "Beta"}])";
    EXPECT_EQ(SessionSnapshot::normalizedSupportedSource("alpha"), std::nullopt);
    EXPECT_EQ(SessionSnapshot::normalizedSupportedSource("beta"), "beta");
    EXPECT_EQ(SessionSnapshot::sourceDisplayLabel("alpha"), "Alpha");
}

TEST_F(AgentSources, labelsASnapshotBySource) {
    install(R"([{"source": "mytool", "name": "My Tool"}])");
    SessionSnapshot snapshot(std::nullopt, TorvelClock::system());
    EXPECT_EQ(snapshot.sourceLabel(), "Claude");
    snapshot.source = "droid";
    EXPECT_EQ(snapshot.sourceLabel(), "Factory");
    snapshot.source = "mytool";
    EXPECT_EQ(snapshot.sourceLabel(), "My Tool");
}
