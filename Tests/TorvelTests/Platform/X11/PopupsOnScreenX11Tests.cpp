#include "Support/BridgeRun.h"
#include "Support/PanelPixels.h"
#include "Support/WaitFor.h"
#include "Support/X11LaunchPeek.h"
#include "Support/X11PanelAppFixture.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>

#include <xcb/xcb.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#if defined(TORVEL_APP_BINARY) && defined(TORVEL_BRIDGE_BINARY)

// The windows the panel opens beside itself, read off the screen (the root's own pixels, what a
// user sees) under a window manager, in both drawings: a card's menu and its rename popover show
// there what they hold in their own buffers.
namespace torvel {
namespace {

using testing::cardRuns;
using testing::greenPixels;
using testing::waitFor;

struct Drawing {
    const char* name;
    std::map<std::string, std::string> environment;
};

std::string drawingName(const ::testing::TestParamInfo<Drawing>& info) { return info.param.name; }
void PrintTo(const Drawing& drawing, std::ostream* out) { *out << drawing.name; }

class PopupsOnScreenX11Base : public testing::X11PanelAppFixture {
protected:
    PopupsOnScreenX11Base() : X11PanelAppFixture("torvel-popups-on-screen") {}

    // The app's mapped windows beside the panel, which the window manager leaves unframed.
    std::optional<xcb_window_t> popup(std::optional<xcb_window_t> other = std::nullopt) const {
        const std::vector<xcb_window_t> windows = windowsOf(app->pid());
        for (auto each = windows.rbegin(); each != windows.rend(); ++each) {
            if (*each != other && geometry(*each).width() > 40) return *each;
        }
        return std::nullopt;
    }

    struct Comparison {
        int compared = 0;
        int differing = 0;
        int inked = 0;  // pixels of the window's own that stand out from its ground: its words
        int drawn = 0;  // pixels of the window's own unlike what the screen showed there before it
    };

    static int difference(const QColor& one, const QColor& other) {
        return std::abs(one.red() - other.red()) + std::abs(one.green() - other.green()) + std::abs(one.blue() - other.blue());
    }

    // The window's own pixels against the screen's over its area, inside `inset` of its edge
    // (a rounded window's corners are not its own). A window not drawn yet holds what lay under
    // it, which the screen shows too: `before` is the screen before it showed.
    Comparison compare(xcb_window_t window, int inset, const QImage& before, const std::string& artefact) const {
        Comparison result;
        const QRect area = onScreen(window);
        const QImage own = windowPixels(window);
        const QImage seen = screenshot(area);
        const QImage under = before.copy(area);
        if (own.isNull() || seen.isNull() || own.size() != seen.size() || under.size() != own.size()) return result;
        own.save(QString::fromStdString(artefactFolder() + "/" + artefact + "-own.png"));
        seen.save(QString::fromStdString(artefactFolder() + "/" + artefact + "-screen.png"));
        const QColor ground = own.pixelColor(inset + 2, own.height() / 2);
        for (int y = inset; y < own.height() - inset; ++y) {
            for (int x = inset; x < own.width() - inset; ++x) {
                const QColor mine = own.pixelColor(x, y);
                ++result.compared;
                if (difference(mine, seen.pixelColor(x, y)) > 24) ++result.differing;
                if (difference(mine, under.pixelColor(x, y)) > 24) ++result.drawn;
                if (std::abs(mine.lightness() - ground.lightness()) > 60) ++result.inked;
            }
        }
        return result;
    }

    // The window, once drawn, reaches the screen whole within a few seconds, with words in it.
    void expectOnScreen(xcb_window_t window, int inset, const QImage& before, const std::string& artefact) {
        Comparison last;
        const bool same = waitFor(
            [&] {
                last = compare(window, inset, before, artefact);
                return last.compared > 0 && last.drawn * 10 >= last.compared && last.inked >= 40 && last.differing == 0;
            },
            10);
        EXPECT_TRUE(same) << artefact << ": " << last.differing << " of " << last.compared
                          << " pixels differ on screen, " << last.inked << " inked, " << last.drawn << " drawn";
    }

    // Two working sessions in the open list, which stays open under the pointer on the island:
    // the user's list, which the launch peek no longer folds under a menu.
    void openListOfTwo(const std::map<std::string, std::string>& environment) {
        runWindowManager();
        if (HasFatalFailure()) return;
        testing::openTheListAfterTheLaunchPeek(*appHome.defaults());
        launch(environment);
        panel = managedPanel();
        ASSERT_NE(panel, XCB_WINDOW_NONE);
        for (const char* project : {"api", "web"}) {
            const std::string payload = std::string(R"({"hook_event_name":"UserPromptSubmit","session_id":"s-)") + project +
                                        R"(","cwd":"/home/dev/)" + project + R"(","prompt":"go"})";
            bridges.push_back(std::make_unique<testing::BridgeRun>(appHome.bridgeEnvironment(), payload));
        }
        for (const auto& bridge : bridges) ASSERT_TRUE(waitFor([&] { return bridge->poll(); }, 10)) << appLog();
        const QColor face(0x1F, 0x22, 0x29);
        ASSERT_TRUE(waitFor(
            [&] {
                frame = onScreen(panel);
                hover(frame.center().x(), 8);
                if (testing::hoverGateDecisions(appLog(), "expanded") == 0) return false;
                const QImage shot = screenshot(frame);
                cards = shot.isNull() ? std::vector<std::pair<int, int>>{} : cardRuns(shot, frame.width() - 100, face);
                return cards.size() == 2 &&
                       greenPixels(shot, {cards.front().first, cards.front().first + 30}, shot.width() / 2) >= 20;
            },
            30))
            << appLog();
    }

    // A right-click on the first card; the menu counts as open once it holds the keyboard, which
    // a key pressed before then would miss.
    std::optional<xcb_window_t> openCardMenu() {
        hover(frame.center().x(), frame.top() + cards.front().first + 20);
        beforeMenu = wholeScreen();
        pressButton(3);
        std::optional<xcb_window_t> menu;
        waitFor([&] { return (menu = popup()).has_value() && keyboardGrabbedElsewhere(); }, 10);
        return menu;
    }

    // The top of the one entry a menu shows highlighted, in its own pixels; none while no entry
    // is, or while a repaint shows two.
    std::optional<int> highlightedEntry(xcb_window_t menu) const {
        const QImage own = windowPixels(menu);
        if (own.isNull()) return std::nullopt;
        const QColor highlight(0x0A, 0x84, 0xFF);
        std::vector<std::pair<int, int>> bands;
        int start = -1;
        for (int y = 0; y <= own.height(); ++y) {
            int lit = 0;
            for (int x = 0; y < own.height() && x < own.width(); ++x) {
                const QRgb pixel = own.pixel(x, y);
                lit += std::abs(qRed(pixel) - highlight.red()) <= 12 && std::abs(qGreen(pixel) - highlight.green()) <= 12 &&
                       std::abs(qBlue(pixel) - highlight.blue()) <= 12;
            }
            const bool band = lit * 2 > own.width();
            if (band && start < 0) start = y;
            if (!band && start >= 0) {
                if (y - start >= 8) bands.emplace_back(start, y);
                start = -1;
            }
        }
        if (bands.size() != 1) return std::nullopt;
        return bands.front().first;
    }

    // A key that moves a menu's highlight, and the wait till the highlight stands elsewhere.
    void moveHighlight(xcb_window_t menu, xcb_keysym_t key) {
        const std::optional<int> before = highlightedEntry(menu);
        pressKey(key);
        std::optional<int> now;
        ASSERT_TRUE(waitFor([&] { return (now = highlightedEntry(menu)).has_value() && now != before; }, 10))
            << "the highlight moved from " << before.value_or(-1) << ", now " << now.value_or(-1);
    }

    // The app's mapped windows and whether anyone holds the pointer, for a failure's message.
    std::string describeWindows() {
        std::string described;
        for (xcb_window_t window : windowsOf(app->pid())) {
            const QRect area = onScreen(window);
            described += std::to_string(window) + " at " + std::to_string(area.x()) + "," + std::to_string(area.y()) + " " +
                         std::to_string(area.width()) + "x" + std::to_string(area.height()) + "; ";
        }
        return described + (pointerGrabbedElsewhere() ? "the pointer is held" : "the pointer is free");
    }

    static constexpr xcb_keysym_t escape = 0xff1b;
    static constexpr xcb_keysym_t enter = 0xff0d;
    static constexpr xcb_keysym_t down = 0xff54;
    static constexpr xcb_keysym_t right = 0xff53;

    QImage wholeScreen() const { return screenshot(QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels)); }

    std::vector<std::unique_ptr<testing::BridgeRun>> bridges;
    QImage beforeMenu;
    xcb_window_t panel = XCB_WINDOW_NONE;
    QRect frame;
    std::vector<std::pair<int, int>> cards;
};

class ReminderPopoverX11 : public PopupsOnScreenX11Base {};
class PopupsOnScreenX11 : public PopupsOnScreenX11Base, public ::testing::WithParamInterface<Drawing> {};

TEST_P(PopupsOnScreenX11, aCardsMenuAndItsRenamePopoverShowOnScreenWhatTheyDraw) {
    openListOfTwo(GetParam().environment);
    if (HasFatalFailure()) return;
    const std::optional<xcb_window_t> menu = openCardMenu();
    ASSERT_TRUE(menu) << "the card's menu opened\n" << appLog();
    expectOnScreen(*menu, 2, beforeMenu, std::string("card-menu-") + GetParam().name);

    // Its first item renames the session in a popover under the card.
    const QRect menuArea = onScreen(*menu);
    hover(menuArea.left() + 40, menuArea.top() + 14);
    ASSERT_TRUE(waitFor([&] { return highlightedEntry(*menu).has_value(); }, 10)) << "the pointer lit the first item";
    const QImage beforePopover = wholeScreen();
    pressButton(1);
    std::optional<xcb_window_t> popover;
    ASSERT_TRUE(waitFor([&] { return (popover = popup(menu)).has_value(); }, 10)) << "the rename popover opened\n" << appLog();
    expectOnScreen(*popover, 10, beforePopover, std::string("rename-popover-") + GetParam().name);
    pressKey(escape);
}

// The reminder time popover's day menu takes the keyboard and the pointer while it is open; once
// it closes the popover holds them again, so a press outside closes the popover instead of acting
// on the card below.
TEST_F(ReminderPopoverX11, takesThePointerBackWhenItsDayMenuCloses) {
    openListOfTwo({});
    if (HasFatalFailure()) return;
    const std::optional<xcb_window_t> menu = openCardMenu();
    ASSERT_TRUE(menu) << "the card's menu opened\n" << appLog();
    // Remind me, then its "At a time…"; each key goes once the one before it shows its effect.
    for (int entry = 0; entry < 4; ++entry) ASSERT_NO_FATAL_FAILURE(moveHighlight(*menu, down));
    pressKey(right);
    std::optional<xcb_window_t> reminders;
    ASSERT_TRUE(waitFor([&] { return (reminders = popup(menu)).has_value() && highlightedEntry(*reminders); }, 10))
        << "the reminder menu opened on its first entry\n" << appLog();
    for (int entry = 0; entry < 5; ++entry) ASSERT_NO_FATAL_FAILURE(moveHighlight(*reminders, down));
    pressKey(enter);
    // The menus close and the time popover opens in their place, holding the pointer from its
    // first showing; a menu still on its way out is not it.
    std::optional<xcb_window_t> popover;
    ASSERT_TRUE(waitFor(
        [&] {
            const std::vector<xcb_window_t> windows = windowsOf(app->pid());
            if (windows.size() != 1 || windows.front() == *menu || windows.front() == *reminders) return false;
            popover = windows.front();
            const int height = geometry(*popover).height();
            return height > 0 && height < 120 && pointerGrabbedElsewhere();
        },
        10))
        << "the time popover opened alone and holds the pointer: " << describeWindows() << "\n" << appLog();
    // Then the day key, first in its row of keys, takes the click.
    const QRect area = onScreen(*popover);
    click(area.left() + 30, area.top() + 48);
    std::optional<xcb_window_t> days;
    ASSERT_TRUE(waitFor([&] { return (days = popup(popover)).has_value() && keyboardGrabbedElsewhere(); }, 10))
        << "the day menu opened and holds the keyboard";
    pressKey(escape);
    ASSERT_TRUE(waitFor([&] { return windowsOf(app->pid()) == std::vector{*popover}; }, 10)) << "the day menu closed";
    ASSERT_TRUE(waitFor([&] { return pointerGrabbedElsewhere(); }, 10)) << "the popover holds the pointer again";

    click(frame.left() + 40, frame.top() + cards.back().first + 20);
    EXPECT_TRUE(waitFor([&] { return windowsOf(app->pid()).empty(); }, 5)) << "a press outside closed the popover";
}

INSTANTIATE_TEST_SUITE_P(Drawings, PopupsOnScreenX11,
                         ::testing::Values(Drawing{"software", {}}, Drawing{"openGL", {{"QSG_RHI_BACKEND", "opengl"}}}),
                         drawingName);

} // namespace
} // namespace torvel

#endif
