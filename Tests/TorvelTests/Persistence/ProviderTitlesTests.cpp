#include "Torvel/Persistence/ProviderTitles.h"
#include "Torvel/Persistence/PathComponents.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"

#include "Support/TemporaryFolder.h"
#include "Support/TemporarySettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace torvel {
namespace {

// The path a card's title is read from is kept between events: after each change of what it is
// built from (the Claude folder, the working folder, the session id the agent knows), the next
// read takes the title from the new place, and a place without a transcript clears the title.
TEST(ProviderTitles, readsTheTitleFromWhereTheCardPointsAfterEachChange) {
    const testing::TemporarySettings settings;
    const testing::TemporaryFolder folder("torvel-provider-titles");
    const auto transcript = [&](const std::string& profile, const std::string& cwd, const std::string& id,
                                const std::string& title) {
        folder.write(profile + "/projects/" + claudeProjectDirEncoded(cwd) + "/" + id + ".jsonl",
                     R"({"type":"custom-title","customTitle":")" + title + "\"}\n");
    };
    transcript("a", "/srv/app", "c1", "A app");
    transcript("a", "/srv/web", "c1", "A web");
    transcript("b", "/srv/web", "c1", "B web");
    transcript("b", "/srv/web", "p2", "B web p2");
    transcript("b", "/srv/web", "l3", "listed");
    const auto useProfile = [&](const std::string& name) {
        settings.defaults->set(folder.file(name), std::string(ClaudeConfigPaths::preferenceKey));
    };
    useProfile("a");

    ProviderTitles::Host::Sessions cards;
    const TimePoint now = timePointFromSecondsSince1970(1'738'314'300);
    SessionSnapshot& card = cards.emplace("c1", SessionSnapshot(now, TorvelClock([now] { return now; }))).first->second;
    card.source = "claude";
    card.cwd = "/srv/app";
    ProviderTitles::Host host;
    host.cards = [&]() -> const ProviderTitles::Host::Sessions& { return cards; };
    host.editCard = [&](const std::string& key) -> SessionSnapshot* {
        const auto found = cards.find(key);
        return found == cards.end() ? nullptr : &found->second;
    };
    host.scheduleSave = [] {};
    const ProviderTitles titles = ProviderTitles::reading(host);

    struct Step {
        std::string change;
        std::function<void()> apply;
        std::optional<std::string> providerSessionId;
        std::optional<std::string> title;
    };
    const std::vector<Step> steps = {
        {"the first read", [] {}, std::nullopt, "A app"},
        {"the same place again", [] {}, std::nullopt, "A app"},
        {"the working folder changes", [&] { card.cwd = "/srv/web"; }, std::nullopt, "A web"},
        {"the Claude folder changes", [&] { useProfile("b"); }, std::nullopt, "B web"},
        {"the agent names its own session", [] {}, "p2", "B web p2"},
        {"the card is listed under another session",
         [&] { card.claudeAgentListIdentity = ClaudeAgentList::Identity{"/p", "l3", {}, {}, {}}; }, std::nullopt,
         "listed"},
        {"back to a folder with no transcript",
         [&] {
             card.claudeAgentListIdentity.reset();
             card.cwd = "/srv/app";
         },
         std::nullopt, std::nullopt},
        {"no working folder", [&] { card.cwd.reset(); }, std::nullopt, std::nullopt},
        {"a working folder again", [&] { card.cwd = "/srv/web"; }, std::nullopt, "listed"},
    };
    for (const Step& step : steps) {
        step.apply();
        titles.refresh("c1", step.providerSessionId, true);
        EXPECT_EQ(card.sessionTitle, step.title) << "after " << step.change;
    }
}

} // namespace
} // namespace torvel
