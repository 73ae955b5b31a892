/*
 * Writes small Claude transcripts into a temporary folder and checks which one a card's title is
 * taken from. The reader is made once over a host that hands it the cards, and refresh then writes
 * the title straight into the card. The place read depends on the Claude folder in the settings,
 * the card's working folder, the session id in force and a transcript path given by a hook. Since
 * the reader lives through the whole test, a path it keeps must not outlast the values it came
 * from.
 */
#include "Torvel/Persistence/ProviderTitles.h"
#include "TorvelCore/Claude/ClaudeProjectFolder.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"

#include "Support/TemporaryFolder.h"
#include "Support/TemporarySettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace torvel {
namespace {

// Returns a reference into the map so a test can change the card later and the reader sees the
// change. A key already in the map keeps its card, and only the source and the working folder are
// set.
SessionSnapshot& claudeCard(ProviderTitles::Host::Sessions& cards, const std::string& key, const std::string& cwd) {
    const TimePoint now = timePointFromSecondsSince1970(1'738'314'300);
    SessionSnapshot& card = cards.emplace(key, SessionSnapshot(now, TorvelClock([now] { return now; }))).first->second;
    card.source = "claude";
    card.cwd = cwd;
    return card;
}

// The callbacks hold a reference to the map, so the map must outlive the host and the reader made
// from it; the tests declare the cards first for that order.
ProviderTitles::Host hostOf(ProviderTitles::Host::Sessions& cards) {
    ProviderTitles::Host host;
    host.cards = [&cards]() -> const ProviderTitles::Host::Sessions& { return cards; };
    // Gives null for an unknown key, so a card that has gone is something the caller has to
    // handle; the pointer leads to the live card, not a copy.
    host.editCard = [&cards](const std::string& key) -> SessionSnapshot* {
        const auto found = cards.find(key);
        return found == cards.end() ? nullptr : &found->second;
    };
    host.scheduleSave = [] {};
    return host;
}

// The title goes into the JSON text unescaped, so it must hold no quote, backslash or line break.
std::string customTitleLine(const std::string& title) {
    return R"({"type":"custom-title","customTitle":")" + title + "\"}\n";
}

// The path a card's title is read from is kept between events: after each change of what it is
// built from (the Claude folder, the working folder, the session id the agent knows), the next
// read takes the title from the new place, and a place without a transcript clears the title.
TEST(ProviderTitles, readsTheTitleFromWhereTheCardPointsAfterEachChange) {
    const testing::TemporarySettings settings;
    const testing::TemporaryFolder folder("torvel-provider-titles");
    // Writes to <profile>/projects/<encoded working folder>/<session id>.jsonl, so the profile,
    // the working folder and the id each choose a different file.
    const auto transcript = [&](const std::string& profile, const std::string& cwd, const std::string& id,
                                const std::string& title) {
        folder.write(profile + "/projects/" + ClaudeProjectFolder::claudeProjectDirEncoded(cwd) + "/" + id + ".jsonl",
                     customTitleLine(title));
    };
    // Each file carries its own title, so the title a card ends up with tells which of the five
    // places was read. There is none for profile b with /srv/app, which a later step relies on.
    transcript("a", "/srv/app", "c1", "A app");
    transcript("a", "/srv/web", "c1", "A web");
    transcript("b", "/srv/web", "c1", "B web");
    transcript("b", "/srv/web", "p2", "B web p2");
    transcript("b", "/srv/web", "l3", "listed");
    // Changes the Claude folder through the same setting the reader looks up, without making a new
    // reader.
    const auto useProfile = [&](const std::string& name) {
        settings.defaults->set(folder.file(name), std::string(ClaudeConfigPaths::preferenceKey));
    };
    useProfile("a");

    ProviderTitles::Host::Sessions cards;
    SessionSnapshot& card = claudeCard(cards, "c1", "/srv/app");
    // Made once and used for every step: a new reader for each step would have no kept path and
    // could not show a stale one.
    const ProviderTitles titles = ProviderTitles::reading(hostOf(cards));

    struct Step {
        std::string change;
        std::function<void()> apply;
        std::optional<std::string> providerSessionId;
        std::optional<std::string> title;
    };
    // The steps build on each other: a change stays in force until a later step undoes it, so
    // their order matters. The provider session id is the exception, being passed for one step
    // only: "p2" picks p2.jsonl over the card's own c1 in that refresh.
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
    // The change is applied first and the refresh follows, since the reader is told nothing about
    // the change and has to notice it by itself.
    for (const Step& step : steps) {
        step.apply();
        titles.refresh("c1", step.providerSessionId, true);
        EXPECT_EQ(card.sessionTitle, step.title) << "after " << step.change;
    }
}

// Claude Code names the folder of a working folder with "_" otherwise than its older releases did:
// the title is read from the card's own transcript when a hook told it, else from either folder,
// and a transcript that appears later under either name is still found.
TEST(ProviderTitles, readsTheTitleFromTheHooksTranscriptOrEitherFolderName) {
    const testing::TemporarySettings settings;
    const testing::TemporaryFolder folder("torvel-provider-title-names");
    settings.defaults->set(folder.file("claude"), std::string(ClaudeConfigPaths::preferenceKey));
    const std::string cwd = "/srv/fern_and_moss";
    // Both folder names come from the same working folder; the two files below have different
    // session ids, so each can be found under one name only.
    const std::string current = "claude/projects/" + ClaudeProjectFolder::claudeProjectDirEncoded(cwd) + "/";
    const std::string older = "claude/projects/" + ClaudeProjectFolder::olderName(cwd) + "/";
    folder.write(current + "today.jsonl", customTitleLine("Today's name"));
    folder.write(older + "before.jsonl", customTitleLine("Older name"));
    const std::string hooked = folder.write("elsewhere/hooked.jsonl", customTitleLine("From the hook"));
    // A transcript with the same id where a search by folder would find it. If the reader
    // preferred the folder to the hook's path, the card would show this title.
    folder.write(current + "hooked.jsonl", customTitleLine("Not this one"));

    ProviderTitles::Host::Sessions cards;
    claudeCard(cards, "today", cwd);
    claudeCard(cards, "before", cwd);
    claudeCard(cards, "hooked", cwd).transcriptPath = hooked;
    claudeCard(cards, "later", cwd);
    const ProviderTitles titles = ProviderTitles::reading(hostOf(cards));
    // The "later" card is read once while it has no file, so that the read after the file is
    // written shows that a miss is not remembered for good.
    for (const auto& [key, title] : std::vector<std::pair<std::string, std::optional<std::string>>>{
             {"today", "Today's name"}, {"before", "Older name"}, {"hooked", "From the hook"}, {"later", std::nullopt}}) {
        titles.refresh(key, std::nullopt, true);
        EXPECT_EQ(cards.at(key).sessionTitle, title) << key;
    }
    // Written under the older name, so the repeated search must try both names again, not just the
    // current one.
    folder.write(older + "later.jsonl", customTitleLine("Came later"));
    titles.refresh("later", std::nullopt, true);
    EXPECT_EQ(cards.at("later").sessionTitle, "Came later");
}

} // namespace
} // namespace torvel
