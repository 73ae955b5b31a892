/*
 * Follows a terminal's icon from the session that needs it to the picture on disk. iconTerminal
 * picks a display name, or none, from the session's fields, and desktopIconNames turns such a name
 * into icon names to search for. TerminalIconCache asks a TerminalIconLookup and keeps what was
 * found. The cache test uses a lookup that records its calls, while the last test reads a real
 * launcher entry from a temporary folder.
 */
#include "Support/TemporaryFolder.h"
#include "Torvel/Card/TerminalBadge.h"
#include "Torvel/Card/Glyphs/TerminalIconLookup.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace torvel;

TEST(TerminalBadge, choosesWhoseIconToShow) {
    struct Case {
        const char* what;
        std::string source;
        std::optional<std::string> termBundleId;
        std::optional<std::string> termApp;
        std::optional<std::string> remoteHostId;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases{
        {"a named host wins", "claude", "com.mitchellh.ghostty", std::nullopt, std::nullopt, "Ghostty"},
        // With a host named, the agent's own app is not consulted, even when the host is unknown.
        {"an unknown host", "cursor", "org.example.unknown", std::nullopt, std::nullopt, std::nullopt},
        {"an agent's own app", "cursor", std::nullopt, std::nullopt, std::nullopt, "Cursor"},
        {"sources compare exactly", "Cursor", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"the two Trae sources", "traecn", std::nullopt, std::nullopt, std::nullopt, "Trae"},
        {"the terminal program", "claude", std::nullopt, "kitty", std::nullopt, "Kitty"},
        {"nothing known", "claude", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"remote sessions show no icon", "cursor", std::nullopt, "kitty", "box-1", std::nullopt},
    };
    for (const Case& c : cases) {
        SessionSnapshot session(std::nullopt, TorvelClock::system());
        session.source = c.source;
        session.termBundleId = c.termBundleId;
        session.termApp = c.termApp;
        // A remote host id overrides the rest: "cursor" alone would give "Cursor", yet the last
        // row expects no icon.
        session.remoteHostId = c.remoteHostId;
        EXPECT_EQ(TerminalBadge::iconTerminal(session), c.expected) << c.what;
    }
    EXPECT_EQ(TerminalBadge::sourceAppName("codybuddycn"), "CodyBuddyCN");
    // Vector equality checks the order too: the bundle id comes first, then the lower-case name.
    EXPECT_EQ(TerminalBadge::desktopIconNames("Ghostty"), (std::vector<std::string>{"com.mitchellh.ghostty", "ghostty"}));
    EXPECT_TRUE(TerminalBadge::desktopIconNames("Remote").empty());
}

class RecordingLookup final : public TerminalIconLookup {
public:
    QIcon answer;
    // Gets one entry per find call, so its size counts how often the cache had to ask.
    std::vector<std::vector<std::string>> asked;
    QIcon find(const std::vector<std::string>& names) override {
        asked.push_back(names);
        return answer;
    }
};

// A default QIcon is null and plays the miss in the cache test; a filled pixmap gives one that is
// not null.
QIcon squareIcon() {
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return QIcon(QPixmap::fromImage(image));
}

TEST(TerminalIconCache, keepsOnlyIconsThatWereFound) {
    RecordingLookup lookup;
    TerminalIconCache cache(lookup);
    EXPECT_TRUE(cache.icon("Kitty").isNull());
    EXPECT_TRUE(cache.icon("Kitty").isNull());
    EXPECT_EQ(lookup.asked.size(), 2u) << "a miss is asked again";
    EXPECT_EQ(cache.count(), 0u);

    lookup.answer = squareIcon();
    // This call is the third lookup and the first to succeed. The next one is answered from the
    // cache, so the count stays at three.
    EXPECT_FALSE(cache.icon("Kitty").isNull());
    EXPECT_FALSE(cache.icon("Kitty").isNull());
    EXPECT_EQ(lookup.asked.size(), 3u) << "a hit is kept for the run";
    // A terminal the app does not know is never looked up.
    EXPECT_TRUE(cache.icon("My Shell").isNull());
    EXPECT_EQ(lookup.asked.size(), 3u);
}

TEST(TerminalIconLookup, readsTheIconOfTheTerminalsLauncherEntry) {
    torvel::testing::TemporaryFolder data("torvel-icons");
    const std::string picture = data.file("kitty.png");
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(QString::fromStdString(picture)));
    // The action group stands first with an Icon line of its own, so a reader that took the first
    // Icon it met would get "elsewhere" instead of the blue picture.
    data.write("applications/kitty.desktop", "[Desktop Action new]\nIcon=elsewhere\n[Desktop Entry]\nName=kitty\nIcon=" +
                                                 picture + "\n");
    const char* before = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the text getenv pointed to. The old pointer
    // afterwards serves only to tell a set variable from an unset one.
    const std::string saved = before ? before : "";
    ::setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    const QIcon found = TerminalIconLookup::desktop().find({"kitty"});
    const QIcon missing = TerminalIconLookup::desktop().find({"no-such-terminal-entry"});
    // Restored before the assertions, because a failed ASSERT returns at once and would leave the
    // temporary folder in the environment for later tests.
    if (before) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    ASSERT_FALSE(found.isNull());
    EXPECT_EQ(found.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));
    EXPECT_TRUE(missing.isNull());
}

} // namespace
