#include "Support/ExecVectors.h"
#include "Support/TemporaryFolder.h"
#include "Support/WaitFor.h"
#include "Support/XvfbDisplay.h"
#include "Torvel/Shell/AppVersion.h"
#include "TorvelCore/Onboarding/OnboardingPresentationStore.h"
#include "TorvelCore/Settings/UserDefaults.h"
#include "TorvelCore/SettingsUI/SettingsWindowSize.h"
#include "TorvelCore/WhatsNew/WhatsNewMarkerStore.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#if defined(TORVEL_APP_BINARY)

// The real app on a display of its own, driven from outside through the X server as a user would:
// the gear opens the settings window, the sidebar's search finds the Agents page, and its link
// switches Codex on, which the settings file and Codex's hook file then show.
namespace torvel {
namespace {

using testing::waitFor;

struct FreedReply {
    void* reply;
    ~FreedReply() { std::free(reply); }
};

QRect pixelsWhere(const QImage& shot, const std::function<bool(const QColor&)>& test);

class SettingsWindowX11 : public ::testing::Test {
protected:
    void SetUp() override {
        std::string skipReason;
        std::string failure;
        display = testing::XvfbDisplay::start(skipReason, failure);
        if (!display && !skipReason.empty()) GTEST_SKIP() << skipReason;
        ASSERT_TRUE(display) << failure;
        for (const char* sub : {"home/.codex", "config/torvel", "runtime"}) std::filesystem::create_directories(folder + "/" + sub);
        std::filesystem::permissions(folder + "/runtime", std::filesystem::perms::owner_all);
        connection = xcb_connect(display->name().c_str(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(connection), 0);
        screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    }

    void TearDown() override {
        if (app > 0) {
            ::kill(app, SIGKILL);
            ::waitpid(app, nullptr, 0);
        }
        if (connection) xcb_disconnect(connection);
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

    std::string settingsFile() const { return folder + "/config/torvel/es.mirelund.skerrow.json"; }

    // `stored` writes what the app finds at its start.
    void launch(const std::function<void(UserDefaults&)>& stored = {}) {
        // A fresh home would open the first-run window over the island and take the clicks.
        const auto defaults = UserDefaults::atFilePath(settingsFile());
        defaults->set(true, OnboardingPresentationStore::key);
        defaults->set(UserDefaults::Value(AppVersion::current()), WhatsNewMarkerStore::key);
        if (stored) stored(*defaults);
        const testing::ExecVectors command({TORVEL_APP_BINARY},
                                           {{"DISPLAY", display->name()},
                                            {"QT_QPA_PLATFORM", "xcb"},
                                            {"HOME", folder + "/home"},
                                            {"XDG_CONFIG_HOME", folder + "/config"},
                                            {"XDG_RUNTIME_DIR", folder + "/runtime"},
                                            {"TORVEL_SOCKET_PATH", folder + "/hook.sock"},
                                            {"TORVEL_REDUCE_MOTION", "1"},
                                            {"PATH", "/usr/bin:/bin"}});
        app = ::fork();
        if (app == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            const int errors = ::open((folder + "/app.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            ::dup2(errors >= 0 ? errors : null, STDERR_FILENO);
            ::execve(command.argv()[0], command.argv(), command.envp());
            ::_exit(127);
        }
    }

    std::string fileText(const std::string& path) const {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    xcb_atom_t atom(const char* name) const {
        auto* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const FreedReply freed{reply};
        return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }

    std::string text(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) const {
        auto* reply = xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, name, type, 0, 256), nullptr);
        const FreedReply freed{reply};
        if (!reply || reply->format != 8) return {};
        return std::string(static_cast<const char*>(xcb_get_property_value(reply)),
                           static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    }

    std::optional<std::uint32_t> cardinal(xcb_window_t window, xcb_atom_t name) const {
        auto* reply =
            xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, name, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        const FreedReply freed{reply};
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply) < 4) return std::nullopt;
        return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    }

    // The app's mapped top-level windows with their titles.
    std::vector<std::pair<xcb_window_t, std::string>> appWindows() const {
        std::vector<std::pair<xcb_window_t, std::string>> found;
        auto* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, screen->root), nullptr);
        const FreedReply freed{tree};
        if (!tree) return found;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int index = 0; index < xcb_query_tree_children_length(tree); ++index) {
            auto* attributes =
                xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, children[index]), nullptr);
            const FreedReply freedAttributes{attributes};
            if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
            if (cardinal(children[index], atom("_NET_WM_PID")) != std::uint32_t(app)) continue;
            found.emplace_back(children[index], text(children[index], atom("_NET_WM_NAME"), atom("UTF8_STRING")));
        }
        return found;
    }

    QRect geometry(xcb_window_t window) const {
        auto* reply = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        const FreedReply freed{reply};
        return reply ? QRect(reply->x, reply->y, reply->width, reply->height) : QRect();
    }

    QImage screenshot(const QRect& area) const {
        auto* reply = xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, static_cast<std::int16_t>(area.x()),
                          static_cast<std::int16_t>(area.y()), static_cast<std::uint16_t>(area.width()),
                          static_cast<std::uint16_t>(area.height()), 0xFFFFFFFF),
            nullptr);
        const FreedReply freed{reply};
        if (!reply || reply->depth != 24) return {};
        return QImage(xcb_get_image_data(reply), area.width(), area.height(), area.width() * 4, QImage::Format_RGB32).copy();
    }

    void pointer(int x, int y, bool press) {
        xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen->root, static_cast<std::int16_t>(x),
                            static_cast<std::int16_t>(y), 0);
        if (press) {
            xcb_test_fake_input(connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
            xcb_test_fake_input(connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        }
        xcb_flush(connection);
    }

    void type(const std::string& letters) {
        const xcb_setup_t* setup = xcb_get_setup(connection);
        const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
        auto* mapping = xcb_get_keyboard_mapping_reply(connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count),
                                                       nullptr);
        const FreedReply freed{mapping};
        ASSERT_TRUE(mapping && mapping->keysyms_per_keycode > 0);
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping);
        for (char letter : letters) {
            xcb_keycode_t code = 0;
            for (int index = 0; index < xcb_get_keyboard_mapping_keysyms_length(mapping) && code == 0; ++index)
                if (symbols[index] == static_cast<xcb_keysym_t>(letter))
                    code = static_cast<xcb_keycode_t>(setup->min_keycode + index / mapping->keysyms_per_keycode);
            ASSERT_NE(code, 0) << letter;
            xcb_test_fake_input(connection, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
            xcb_test_fake_input(connection, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        }
        xcb_flush(connection);
    }

    std::optional<xcb_window_t> windowTitled(const std::string& title) const {
        for (const auto& [window, name] : appWindows())
            if (name == title) return window;
        return std::nullopt;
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
    // top closes once the pointer leaves it.
    std::optional<QRect> openSettingsFromTheGear(const QRect& idle) {
        const QRect top(0, 0, screen->width_in_pixels, 80);
        std::optional<xcb_window_t> settings;
        const bool opened = waitFor(
            [&] {
                pointer(idle.center().x(), idle.top() + 4, false);
                ::usleep(400'000);
                // The island may widen under the pointer: its buttons sit by its right edge as drawn now.
                const QRect bar = pixelsWhere(screenshot(top), [](const QColor& c) { return c.lightness() < 8; });
                if (bar.isEmpty()) return false;
                pointer(bar.right() - 43, bar.top() + bar.height() / 2, true);
                ::usleep(600'000);
                return (settings = windowTitled("General")).has_value();
            },
            60);
        if (!opened) return std::nullopt;
        const QRect frame = geometry(*settings);
        pointer(screen->width_in_pixels - 4, screen->height_in_pixels - 4, false);
        if (!waitFor([&] { return clear(frame.x() + 100, frame.y() + 28) && clear(frame.x() + 100, frame.y() + 71); }, 30))
            return std::nullopt;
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
    bool searchAndOpen(const QRect& frame, const std::string& words, const std::string& title) {
        pointer(frame.x() + 100, frame.y() + 28, true);
        type(words);
        return waitFor(
            [&] {
                pointer(frame.x() + 100, frame.y() + 71, true);
                ::usleep(300'000);
                return windowTitled(title).has_value();
            },
            30);
    }

    void wheelDown(int x, int y, int notches) {
        pointer(x, y, false);
        for (int notch = 0; notch < notches; ++notch) {
            xcb_test_fake_input(connection, XCB_BUTTON_PRESS, 5, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
            xcb_test_fake_input(connection, XCB_BUTTON_RELEASE, 5, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
            xcb_flush(connection);
            ::usleep(50'000);
        }
    }

    static std::string artefact(const std::string& name) {
        const std::filesystem::path build = std::filesystem::path(TORVEL_APP_BINARY).parent_path().parent_path().parent_path();
        std::filesystem::create_directories(build / "Testing" / "artefacts");
        return (build / "Testing" / "artefacts" / name).string();
    }

    std::unique_ptr<testing::XvfbDisplay> display;
    testing::TemporaryFolder temporary{"torvel-settings-x11"};
    std::string folder = temporary.path();
    xcb_connection_t* connection = nullptr;
    xcb_screen_t* screen = nullptr;
    pid_t app = -1;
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
    launch();
    std::optional<QRect> idle;
    ASSERT_TRUE(waitFor([&] { return (idle = island()).has_value(); }, 60)) << fileText(folder + "/app.log");
    const std::optional<QRect> opened = openSettingsFromTheGear(*idle);
    ASSERT_TRUE(opened) << "the settings window opened on General, clear of the panel\n" << fileText(folder + "/app.log");
    const QRect frame = *opened;
    const SettingsWindowSize expected = SettingsWindowSize::forScreen(
        SettingsWindowSize::Screen{double(screen->width_in_pixels), double(screen->height_in_pixels)});
    EXPECT_EQ(frame.size(), QSize(int(expected.width), int(expected.height)));
    screenshot(frame).save(QString::fromStdString(artefact("settings-window-x11-general.png")));

    // "opencode" leaves the Agents row alone under the search field.
    ASSERT_TRUE(searchAndOpen(frame, "opencode", "Agents")) << "the Agents page is shown";

    // Codex is present and off: its line offers the link, a short word in the link colour (icons
    // in a similar colour come out square). The page fills in as the agents are looked up, which
    // moves the rows: the link counts once two looks a moment apart find it in one place.
    const QRect pane(frame.x() + 200, frame.y(), frame.width() - 200, frame.height());
    const auto enableLink = [&]() -> std::optional<QRect> {
        const auto find = [&]() -> std::optional<QRect> {
            for (const QRect& word : wordsWhere(screenshot(pane), [](const QColor& c) {
                     return c.blue() > 150 && c.red() < 90 && c.green() < 90;
                 }))
                if (word.height() >= 5 && word.height() <= 16 && word.width() >= 2 * word.height()) return word;
            return std::nullopt;
        };
        const auto first = find();
        ::usleep(500'000);
        const auto second = find();
        if (!first || first != second) return std::nullopt;
        return first;
    };
    std::optional<QRect> link;
    ASSERT_TRUE(waitFor([&] { return (link = enableLink()).has_value(); }, 30));
    screenshot(frame).save(QString::fromStdString(artefact("settings-window-x11-agents.png")));

    // A click that lands while the page still moves is taken again on the link where it is now.
    const auto switchedOn = [&] { return UserDefaults::atFilePath(settingsFile())->boolForKey("cli_enabled_codex"); };
    EXPECT_TRUE(waitFor(
        [&] {
            if (switchedOn()) return true;
            if (link) pointer(pane.x() + link->center().x(), pane.y() + link->center().y(), true);
            ::usleep(2'000'000);
            if (switchedOn()) return true;
            link = enableLink();
            return false;
        },
        60))
        << fileText(settingsFile()) << fileText(folder + "/app.log");
    EXPECT_TRUE(waitFor([&] { return fileText(folder + "/home/.codex/hooks.json").find("torvel-bridge") != std::string::npos; }, 30))
        << fileText(folder + "/home/.codex/hooks.json");
}

// The Panel page's dragging switch, turned off, brings a dragged island back to the centre and
// stores no offset. The switch is found as the first lit switch of the page scrolled to its end:
// the other switches it shows start off, but for collapsing, which sits below it.
TEST_F(SettingsWindowX11, switchingDraggingOffCentresTheIslandAndStoresNoOffset) {
    paintDesktop();
    launch([](UserDefaults& defaults) {
        defaults.set(true, "allowHorizontalDrag");
        defaults.set(150.0, "panelHorizontalOffset");
        // The panel closes as the pointer leaves it, so it does not cover the settings window.
        defaults.set(true, "collapseOnMouseLeave");
        for (const char* key : {"autoCollapseAfterSessionJump", "hideInFullscreen", "hideWhenNoSession", "hapticOnHover"})
            defaults.set(false, key);
    });
    const int middle = screen->width_in_pixels / 2;
    std::optional<QRect> dragged;
    ASSERT_TRUE(waitFor([&] { return (dragged = island()).has_value(); }, 60)) << fileText(folder + "/app.log");
    EXPECT_GT(std::abs(dragged->center().x() - middle), 40) << "the stored offset moves the island";

    const std::optional<QRect> frame = openSettingsFromTheGear(*dragged);
    ASSERT_TRUE(frame) << fileText(folder + "/app.log");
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
    // The page scrolls a notch at a time until dragging's switch and collapsing's, the one lit
    // below it, are both in view.
    std::optional<QRect> drag;
    for (int notch = 0; notch < 40 && !drag; ++notch) {
        ::usleep(300'000);
        const std::vector<QRect> lit = litSwitches();
        if (lit.size() >= 2) {
            drag = lit.front();
            break;
        }
        wheelDown(pane.center().x(), pane.center().y(), 1);
    }
    screenshot(*frame).save(QString::fromStdString(artefact("settings-window-x11-panel.png")));
    ASSERT_TRUE(drag) << "the two lit switches of the Panel page in view";
    pointer(pane.x() + drag->center().x(), pane.y() + drag->center().y(), true);
    const auto switchedOff = [&] { return !UserDefaults::atFilePath(settingsFile())->boolForKey("allowHorizontalDrag"); };
    ASSERT_TRUE(waitFor(switchedOff, 20)) << fileText(settingsFile());
    // The offset is the switch's second write.
    EXPECT_TRUE(waitFor([&] { return fileText(settingsFile()).find("\"panelHorizontalOffset\": 0.0") != std::string::npos; }, 10))
        << fileText(settingsFile());
    EXPECT_TRUE(UserDefaults::atFilePath(settingsFile())->boolForKey("collapseOnMouseLeave")) << "the right switch was turned";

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
