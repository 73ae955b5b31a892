#include "Support/FileText.h"
#include "Support/WaitFor.h"
#include "Support/X11AppLog.h"
#include "Support/X11PanelAppFixture.h"
#include "TorvelCore/Settings/UserDefaults.h"
#include "TorvelCore/SettingsUI/SettingsWindowSize.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#if defined(TORVEL_APP_BINARY)

// The real app on a display of its own, driven from outside through the X server as a user would:
// the gear opens the settings window, the sidebar's search finds the Agents page, and its link
// switches Codex on, which the settings file and Codex's hook file then show.
namespace torvel {
namespace {

using testing::fileText;
using testing::waitFor;

QRect pixelsWhere(const QImage& shot, const std::function<bool(const QColor&)>& test);

class SettingsWindowX11 : public testing::X11PanelAppFixture {
protected:
    SettingsWindowX11() : X11PanelAppFixture("torvel-settings-x11") {}

    void SetUp() override {
        X11PanelAppFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::filesystem::create_directories(appHome.home() + "/.codex");
    }

    // A white desktop under everything, so the island's black stands out.
    void paintDesktop() {
        const xcb_window_t desktop = xcb_generate_id(connection);
        const std::uint32_t values[] = {screen->white_pixel, 1};
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, desktop, screen->root, 0, 0, screen->width_in_pixels,
                          screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(connection, desktop);
        xcb_flush(connection);
    }

    // `stored` writes what the app finds at its start.
    void launchWith(const std::function<void(UserDefaults&)>& stored = {}) {
        if (stored) stored(*appHome.defaults());
        launch({{"TORVEL_REDUCE_MOTION", "1"}});
    }

    // The island, found by its black pixels at the top of the screen, above `below`.
    std::optional<QRect> island(int below = 80) const {
        const QRect box = pixelsWhere(screenshot(QRect(0, 0, screen->width_in_pixels, below)),
                                      [](const QColor& c) { return c.lightness() < 8; });
        if (box.width() > 40 && box.height() > 10) return box;
        return std::nullopt;
    }

    // Under the pointer the idle bar shows its buttons; the gear sits left of the quit button. Its
    // click opens the settings window on General, and the panel it leaves open over the window's
    // top closes once the pointer leaves it; the window is ready for typing once it holds the
    // keyboard.
    std::optional<QRect> openSettingsFromTheGear(const QRect& idle) {
        const QRect top(0, 0, screen->width_in_pixels, 80);
        std::optional<xcb_window_t> settings;
        const auto dark = [](const QColor& c) { return c.lightness() < 8; };
        // A click the bar missed while it still moved is made again where it stands now.
        const bool opened = waitFor(
            [&] {
                hover(idle.center().x(), idle.top() + 4);
                // The island may widen under the pointer: its buttons sit by its right edge as
                // drawn once the island heard the pointer and stands still over a few looks.
                QRect bar;
                int still = 0;
                const bool settled = waitFor(
                    [&] {
                        const QRect before = bar;
                        bar = pixelsWhere(screenshot(top), dark);
                        still = !bar.isEmpty() && bar == before ? still + 1 : 0;
                        return testing::timesLogged(appLog(), "decision=idle-indicator hovering=true") > 0 && still >= 3;
                    },
                    10);
                if (!settled) return false;
                click(bar.right() - 43, bar.top() + bar.height() / 2);
                return waitFor([&] { return (settings = windowTitled("General")).has_value(); }, 10);
            },
            60);
        if (!opened) return std::nullopt;
        const QRect frame = geometry(*settings);
        hover(screen->width_in_pixels - 4, screen->height_in_pixels - 4);
        if (!waitFor([&] { return clear(frame.x() + 100, frame.y() + 28) && clear(frame.x() + 100, frame.y() + 71); }, 30))
            return std::nullopt;
        // The gear's press gave the panel the keyboard; the window takes it once it is up, and
        // what is typed before that goes to the panel.
        if (!waitFor([&] { return focus() == *settings; }, 20)) return std::nullopt;
        return frame;
    }

    // No island drawn over the spot.
    bool clear(int x, int y) const {
        const QImage patch = screenshot(QRect(x - 10, y - 2, 20, 4));
        int dark = 0;
        for (int py = 0; py < patch.height(); ++py)
            for (int px = 0; px < patch.width(); ++px) dark += patch.pixelColor(px, py).lightness() < 8 ? 1 : 0;
        return !patch.isNull() && dark < 8;
    }

    // The sidebar's search field heads it; `words` leaves one page under it, which a click shows.
    // A click on the row before the search has left it alone there opens another page, so the row
    // is clicked again till the page shows.
    bool searchAndOpen(const QRect& frame, const std::string& words, const std::string& title) {
        click(frame.x() + 100, frame.y() + 28);
        type(words);
        const bool shown = waitFor(
            [&] {
                click(frame.x() + 100, frame.y() + 71);
                return waitFor([&] { return windowTitled(title).has_value(); }, 2);
            },
            30);
        // What the window showed instead, for the person looking into it.
        if (!shown) screenshot(frame).save(QString::fromStdString(artefact("settings-window-x11-not-" + title + "-" + std::to_string(::getpid()) + ".png")));
        return shown;
    }

    // What `area` shows once it stands still: over three looks at least, and as long as it went on
    // changing after `since`, so a page a busy machine scrolls in slow steps is not caught
    // between two of them.
    QImage settled(const QRect& area, std::chrono::steady_clock::time_point since = std::chrono::steady_clock::now()) const {
        QImage shown = screenshot(area);
        auto changed = since;
        int still = 0;
        waitFor(
            [&] {
                const QImage now = screenshot(area);
                const auto at = std::chrono::steady_clock::now();
                if (now != shown) {
                    shown = now;
                    changed = at;
                    still = 0;
                    return false;
                }
                return ++still >= 3 && at - changed >= changed - since;
            },
            10);
        return shown;
    }

    static std::string artefact(const std::string& name) { return artefactFolder() + "/" + name; }
};

// The bounding box of the pixels of `shot` that pass `test`; empty when none does.
QRect pixelsWhere(const QImage& shot, const std::function<bool(const QColor&)>& test) {
    QRect box;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (test(shot.pixelColor(x, y))) box = box.united(QRect(x, y, 1, 1));
    return box;
}

// The boxes of the words drawn in the pixels of `shot` that pass `test`, top to bottom: pixels
// closer than `gap` across, or touching, belong to one word. Icons in a similar colour come out
// as squares, words as wide, low boxes.
std::vector<QRect> wordsWhere(const QImage& shot, const std::function<bool(const QColor&)>& test, int gap = 3) {
    const int width = shot.width();
    const int height = shot.height();
    std::vector<char> marked(static_cast<std::size_t>(width * height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) marked[static_cast<std::size_t>(y * width + x)] = test(shot.pixelColor(x, y)) ? 1 : 0;
    std::vector<QRect> words;
    std::vector<QPoint> pending;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (marked[static_cast<std::size_t>(y * width + x)] != 1) continue;
            QRect box(x, y, 1, 1);
            marked[static_cast<std::size_t>(y * width + x)] = 2;
            pending.assign(1, QPoint(x, y));
            while (!pending.empty()) {
                const QPoint at = pending.back();
                pending.pop_back();
                box = box.united(QRect(at, QSize(1, 1)));
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -gap; dx <= gap; ++dx) {
                        const int nx = at.x() + dx;
                        const int ny = at.y() + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                        char& mark = marked[static_cast<std::size_t>(ny * width + nx)];
                        if (mark != 1) continue;
                        mark = 2;
                        pending.emplace_back(nx, ny);
                    }
            }
            words.push_back(box);
        }
    std::sort(words.begin(), words.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    return words;
}

TEST_F(SettingsWindowX11, theGearOpensSettingsWhereTheAgentsPageSwitchesCodexOn) {
    paintDesktop();
    launchWith();
    std::optional<QRect> idle;
    ASSERT_TRUE(waitFor([&] { return (idle = island()).has_value(); }, 60)) << appLog();
    const std::optional<QRect> opened = openSettingsFromTheGear(*idle);
    ASSERT_TRUE(opened) << "the settings window opened on General, clear of the panel\n" << appLog();
    const QRect frame = *opened;
    const SettingsWindowSize expected = SettingsWindowSize::forScreen(
        SettingsWindowSize::Screen{double(screen->width_in_pixels), double(screen->height_in_pixels)});
    EXPECT_EQ(frame.size(), QSize(int(expected.width), int(expected.height)));
    screenshot(frame).save(QString::fromStdString(artefact("settings-window-x11-general.png")));

    // "opencode" leaves the Agents row alone under the search field.
    ASSERT_TRUE(searchAndOpen(frame, "opencode", "Agents")) << "the Agents page is shown";

    // Codex is present and off: its line offers the link, a short word in the link colour (icons
    // in a similar colour come out square). The page fills in as the agents are looked up, which
    // moves the rows: the link is looked for once the page stands still.
    const QRect pane(frame.x() + 200, frame.y(), frame.width() - 200, frame.height());
    const auto enableLink = [&]() -> std::optional<QRect> {
        for (const QRect& word : wordsWhere(settled(pane), [](const QColor& c) {
                 return c.blue() > 150 && c.red() < 90 && c.green() < 90;
             }))
            if (word.height() >= 5 && word.height() <= 16 && word.width() >= 2 * word.height()) return word;
        return std::nullopt;
    };
    std::optional<QRect> link;
    ASSERT_TRUE(waitFor([&] { return (link = enableLink()).has_value(); }, 30));
    screenshot(frame).save(QString::fromStdString(artefact("settings-window-x11-agents.png")));

    // A click that lands while the page still moves is taken again on the link where it is now,
    // once the first one has plainly had no effect.
    const auto switchedOn = [&] { return appHome.defaults()->boolForKey("cli_enabled_codex"); };
    EXPECT_TRUE(waitFor(
        [&] {
            if (switchedOn()) return true;
            if (link) click(pane.x() + link->center().x(), pane.y() + link->center().y());
            if (waitFor(switchedOn, 10)) return true;
            link = enableLink();
            return false;
        },
        60))
        << fileText(defaultsPath()) << appLog();
    EXPECT_TRUE(waitFor([&] { return fileText(folder + "/home/.codex/hooks.json").find("torvel-bridge") != std::string::npos; }, 30))
        << fileText(folder + "/home/.codex/hooks.json");
}

// The Panel page's dragging switch, turned off, brings a dragged island back to the centre and
// stores no offset. The switch is found as the first lit switch of the page scrolled to its end:
// the other switches it shows start off, but for collapsing, which sits below it.
TEST_F(SettingsWindowX11, switchingDraggingOffCentresTheIslandAndStoresNoOffset) {
    paintDesktop();
    launchWith([](UserDefaults& defaults) {
        defaults.set(true, "allowHorizontalDrag");
        defaults.set(150.0, "panelHorizontalOffset");
        // The panel closes as the pointer leaves it, so it does not cover the settings window.
        defaults.set(true, "collapseOnMouseLeave");
        for (const char* key : {"autoCollapseAfterSessionJump", "hideInFullscreen", "hideWhenNoSession", "hapticOnHover"})
            defaults.set(false, key);
    });
    const int middle = screen->width_in_pixels / 2;
    std::optional<QRect> dragged;
    ASSERT_TRUE(waitFor([&] { return (dragged = island()).has_value(); }, 60)) << appLog();
    EXPECT_GT(std::abs(dragged->center().x() - middle), 40) << "the stored offset moves the island";

    const std::optional<QRect> frame = openSettingsFromTheGear(*dragged);
    ASSERT_TRUE(frame) << appLog();
    ASSERT_TRUE(searchAndOpen(*frame, "dragging", "Panel")) << "the Panel page is shown";
    // Below the page's title, which stays put while the page scrolls under it.
    const QRect pane(frame->x() + 200, frame->y() + 70, frame->width() - 200, frame->height() - 70);

    // The lit switches in view, top to bottom: the lit half of each, a blob in the highlight's
    // blue a little wider than high.
    const auto litSwitches = [&] {
        std::vector<QRect> lit;
        for (const QRect& blob : wordsWhere(screenshot(pane),
                                            [](const QColor& c) {
                                                return c.hsvSaturation() > 90 && c.value() > 110 && c.hsvHue() >= 190 &&
                                                       c.hsvHue() <= 225;
                                            },
                                            1))
            if (blob.top() > 0 && blob.bottom() < pane.height() - 1 && blob.height() >= 8 && blob.height() <= 32 &&
                blob.width() * 20 >= blob.height() * 23 && blob.width() <= blob.height() * 3)
                lit.push_back(blob);
        return lit;
    };
    // The page scrolls a notch at a time, each once the last one has moved it and it stands
    // still, until dragging's switch and collapsing's, the one lit below it, are both in view.
    std::optional<QRect> drag;
    hover(pane.center().x(), pane.center().y());
    QImage page = settled(pane);
    for (int notch = 0; notch < 40 && !drag; ++notch) {
        const std::vector<QRect> lit = litSwitches();
        if (lit.size() >= 2) {
            drag = lit.front();
            break;
        }
        const auto pressed = std::chrono::steady_clock::now();
        pressButton(5);
        if (!waitFor([&] { return screenshot(pane) != page; }, 10)) break;  // the page's end
        page = settled(pane, pressed);
    }
    screenshot(*frame).save(QString::fromStdString(artefact("settings-window-x11-panel.png")));
    ASSERT_TRUE(drag) << "the two lit switches of the Panel page in view";
    click(pane.x() + drag->center().x(), pane.y() + drag->center().y());
    const auto switchedOff = [&] { return !appHome.defaults()->boolForKey("allowHorizontalDrag"); };
    ASSERT_TRUE(waitFor(switchedOff, 20)) << fileText(defaultsPath());
    // The offset is the switch's second write.
    EXPECT_TRUE(waitFor([&] { return fileText(defaultsPath()).find("\"panelHorizontalOffset\": 0.0") != std::string::npos; }, 10))
        << fileText(defaultsPath());
    EXPECT_TRUE(appHome.defaults()->boolForKey("collapseOnMouseLeave")) << "the right switch was turned";

    // The island above the window's top comes back to the middle of the screen.
    const int above = std::max(16, std::min(80, frame->y()));
    EXPECT_TRUE(waitFor(
        [&] {
            const std::optional<QRect> centred = island(above);
            return centred && std::abs(centred->center().x() - middle) <= 2;
        },
        20))
        << "the island sits at " << (island(above) ? island(above)->center().x() : -1) << ", the middle is " << middle;
    screenshot(QRect(0, 0, screen->width_in_pixels, above)).save(QString::fromStdString(artefact("settings-window-x11-centred.png")));
}

} // namespace
} // namespace torvel

#endif
