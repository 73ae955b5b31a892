/*
 * Checks the list of remote hosts in the settings: which input it accepts, how it cleans that
 * input and what it passes to the manager. The list works on a manager held by the fixture, so
 * each test acts through the list and then looks at the manager's hosts or at the rows built from
 * them.
 */
#include "Torvel/SettingsUI/Pages/RemoteMacsListModel.h"

#include "Support/TemporarySettings.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/Remote/RemoteManager.h"

#include <gtest/gtest.h>

#include <QVariantMap>

namespace torvel {
namespace {

struct RemoteListFixture : ::testing::Test {
    testing::TemporarySettings settings;
    L10n l10n{[] { return std::vector<std::string>{"en"}; }};
    // Nothing here connects, so the manager needs no SSH of its own.
    RemoteManager manager{RemoteManager::Services{}};
    // Stays below the manager and the texts, because it is built from both and members are
    // initialised in order of declaration.
    RemoteMacsListModel list{manager, &l10n};
};

TEST_F(RemoteListFixture, offersAddHostOnlyForANameAHostAndAWholePortInRange) {
    struct Case {
        const char* name;
        const char* host;
        const char* port;
        bool offered;
    };
    // An empty port is allowed, and spaces around a number or a plus sign are accepted. 4294967318
    // is 2^32 + 22, so a parser that wrapped at 32 bits would take it for port 22.
    const Case cases[] = {
        {"Build box", "box.local", "", true},     {"Build box", "box.local", " 2222 ", true},
        {"Build box", "box.local", "+22", true},  {"Build box", "box.local", "2 2", false},
        {"Build box", "box.local", "0", false},   {"Build box", "box.local", "70000", false},
        {"Build box", "box.local", "4294967318", false}, {"  ", "box.local", "", false},
        {"Build box", " \n", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(list.canAdd(c.name, c.host, c.port), c.offered) << c.name << '|' << c.host << '|' << c.port;
    // Adding checks the port again by itself and does not rely on the caller having asked canAdd
    // first.
    EXPECT_FALSE(list.addHost("Build box", "box.local", "", "4294967318", "", "", "", false));
    EXPECT_TRUE(manager.hosts().empty());
}

TEST_F(RemoteListFixture, addsATrimmedHostDisconnectedAndSavesItsFolderFilter) {
    ASSERT_TRUE(list.addHost(" Build box ", " box.local ", " dev ", " 2222 ", "", "", " /srv/web ", true));
    ASSERT_EQ(manager.hosts().size(), 1u);
    const RemoteHost& added = manager.hosts().front();
    EXPECT_EQ(added.name, "Build box");
    EXPECT_EQ(added.port, 2222);
    EXPECT_EQ(added.cwdFilter, "/srv/web");
    EXPECT_TRUE(added.autoConnect);
    // A UUID in text form has 32 hex digits and 4 hyphens; the next check wants its letters in
    // upper case.
    EXPECT_EQ(added.id.size(), 36u);
    EXPECT_EQ(QString::fromStdString(added.id), QString::fromStdString(added.id).toUpper());

    const QVariantMap row = list.hosts().front().toMap();
    EXPECT_EQ(row.value("target"), "dev@box.local:2222");
    EXPECT_EQ(row.value("status"), "Disconnected");
    EXPECT_EQ(row.value("active"), false);

    // The id taken from the row has to find the same host in the manager, both here and for the
    // removal.
    list.saveCwdFilter(row.value("id").toString(), "  /srv/api  ");
    EXPECT_EQ(manager.hosts().front().cwdFilter, "/srv/api");
    list.removeHost(row.value("id").toString());
    EXPECT_TRUE(list.hosts().isEmpty());
}

} // namespace
} // namespace torvel
