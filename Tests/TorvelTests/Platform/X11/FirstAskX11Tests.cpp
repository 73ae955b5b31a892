#include "Support/BridgeRun.h"
#include "Support/TemporaryFolder.h"
#include "Support/WaitFor.h"
#include "Support/X11AppRun.h"
#include "Support/XvfbDisplay.h"
#include "Torvel/Shell/AppVersion.h"
#include "TorvelCore/Onboarding/OnboardingPresentationStore.h"
#include "TorvelCore/Settings/UserDefaults.h"
#include "TorvelCore/Theme/TorvelTheme.h"
#include "TorvelCore/WhatsNew/WhatsNewMarkerStore.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#if defined(TORVEL_APP_BINARY) && defined(TORVEL_BRIDGE_BINARY)

// A session's first ask, sent through the real bridge to the real app in the first seconds after
// its launch (before, during and after the launch's peek at the list), opens the approval card and
// keeps it open, as a later ask does: watched from outside, in the pixels the panel window shows.
namespace torvel {
namespace {

using testing::waitFor;

template <typename Reply>
struct Freed {
    Reply* reply;
    explicit Freed(Reply* reply) : reply(reply) {}
    Freed(const Freed&) = delete;
    Freed& operator=(const Freed&) = delete;
    ~Freed() { std::free(reply); }
    Reply* operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
};

class FirstAskX11 : public ::testing::Test {
protected:
    void SetUp() override {
        std::string skipReason;
        std::string failure;
        display = testing::XvfbDisplay::start(skipReason, failure);
        if (!display && !skipReason.empty()) GTEST_SKIP() << skipReason;
        ASSERT_TRUE(display) << failure;
        connection = xcb_connect(display->name().c_str(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(connection), 0);
        screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    }

    void TearDown() override {
        if (connection) xcb_disconnect(connection);
    }

    // A fresh home; at a second launch the first-run and What's New windows were already seen.
    std::string prepareHome(bool secondLaunch) {
        folders.push_back(std::make_unique<testing::TemporaryFolder>("torvel-first-ask"));
        const std::string folder = folders.back()->path();
        for (const char* sub : {"home", "config/torvel", "runtime"}) std::filesystem::create_directories(folder + "/" + sub);
        std::filesystem::permissions(folder + "/runtime", std::filesystem::perms::owner_all);
        if (secondLaunch) {
            const auto defaults = UserDefaults::atFilePath(folder + "/config/torvel/es.mirelund.skerrow.json");
            defaults->set(true, OnboardingPresentationStore::key);
            defaults->set(UserDefaults::Value(AppVersion::current()), WhatsNewMarkerStore::key);
        }
        return folder;
    }

    std::unique_ptr<testing::X11AppRun> launch(const std::string& folder) {
        return std::make_unique<testing::X11AppRun>(
            TORVEL_APP_BINARY,
            std::map<std::string, std::string>{
                {"DISPLAY", display->name()},
                {"QT_QPA_PLATFORM", "xcb"},
                {"HOME", folder + "/home"},
                {"XDG_CONFIG_HOME", folder + "/config"},
                {"XDG_RUNTIME_DIR", folder + "/runtime"},
                {"TORVEL_SOCKET_PATH", folder + "/hook.sock"},
                {"TORVEL_LOG_STDERR", "1"},
                {"PATH", "/usr/bin:/bin"},
            },
            folder + "/app.log");
    }

    xcb_atom_t atom(const char* name) const { return testing::internAtom(connection, name); }

    std::vector<std::uint32_t> property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) const {
        const Freed reply(
            xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, name, type, 0, 64), nullptr));
        if (!reply || reply->format != 32) return {};
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.reply));
        return std::vector<std::uint32_t>(values, values + xcb_get_property_value_length(reply.reply) / 4);
    }

    // The app's panel: its dock window among the root's children.
    std::optional<xcb_window_t> panelWindow(pid_t app) const {
        const Freed tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, screen->root), nullptr));
        if (!tree) return std::nullopt;
        const xcb_window_t* children = xcb_query_tree_children(tree.reply);
        for (int index = 0; index < xcb_query_tree_children_length(tree.reply); ++index) {
            if (property(children[index], atom("_NET_WM_PID"), XCB_ATOM_CARDINAL) != std::vector<std::uint32_t>{std::uint32_t(app)})
                continue;
            const std::vector<std::uint32_t> types = property(children[index], atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM);
            if (!types.empty() && types.front() == atom("_NET_WM_WINDOW_TYPE_DOCK")) return children[index];
        }
        return std::nullopt;
    }

    // The panel window's own pixels: a window deeper than the root is kept in a pixmap of its own,
    // so the first-run window lying over it hides nothing here.
    QImage panelPixels(xcb_window_t panel) const {
        const Freed geometry(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, panel), nullptr));
        if (!geometry) return {};
        const Freed reply(xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, panel, 0, 0, geometry->width, geometry->height, 0xFFFFFFFF),
            nullptr));
        if (!reply || (reply->depth != 24 && reply->depth != 32)) return {};
        return QImage(xcb_get_image_data(reply.reply), geometry->width, geometry->height, geometry->width * 4,
                      QImage::Format_ARGB32_Premultiplied)
            .copy();
    }

    static std::string artefactFolder() {
        // The app binary sits in <build>/Sources/Torvel.
        const std::filesystem::path build = std::filesystem::path(TORVEL_APP_BINARY).parent_path().parent_path().parent_path();
        const std::filesystem::path folder = build / "Testing" / "artefacts";
        std::filesystem::create_directories(folder);
        return folder.string();
    }

    static std::string log(const std::string& folder) {
        std::string text;
        if (FILE* file = std::fopen((folder + "/app.log").c_str(), "r")) {
            char buffer[4096];
            while (std::size_t read = std::fread(buffer, 1, sizeof buffer, file)) text.append(buffer, read);
            std::fclose(file);
        }
        return text;
    }

    std::unique_ptr<testing::XvfbDisplay> display;
    xcb_connection_t* connection = nullptr;
    xcb_screen_t* screen = nullptr;
    std::vector<std::unique_ptr<testing::TemporaryFolder>> folders;
};

// The approval card's warm plate spread across the panel; the closed island is black and the rest
// of the window clear.
bool showsApprovalCard(const QImage& shot) {
    const QColor face = QColor::fromRgbF(TorvelTheme::plateFill.red, TorvelTheme::plateFill.green, TorvelTheme::plateFill.blue);
    int covered = 0;
    for (int y = 0; y < std::min(shot.height(), 200); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            covered += std::abs(pixel.red() - face.red()) <= 8 && std::abs(pixel.green() - face.green()) <= 8 &&
                       std::abs(pixel.blue() - face.blue()) <= 8;
        }
    }
    return covered > 10000;
}

TEST_F(FirstAskX11, aFirstAskInTheFirstSecondsAfterLaunchOpensItsCardAndItStaysOpen) {
    const std::string payload =
        R"({"hook_event_name":"PermissionRequest","session_id":"s-first","cwd":"/home/dev/shop","tool_name":"Bash",)"
        R"("tool_input":{"command":"make release","description":"Package a release"}})";
    for (const bool secondLaunch : {false, true}) {
        for (const double delay : {0.5, 1.0, 2.0, 3.0}) {
            SCOPED_TRACE((secondLaunch ? "second launch, ask " : "first launch, ask ") + std::to_string(delay) +
                         " s after the socket");
            const std::string folder = prepareHome(secondLaunch);
            const std::unique_ptr<testing::X11AppRun> app = launch(folder);
            struct stat info {};
            ASSERT_TRUE(waitFor([&] { return ::stat((folder + "/hook.sock").c_str(), &info) == 0; }, 20))
                << log(folder);
            const auto socketAppeared = std::chrono::steady_clock::now();
            std::this_thread::sleep_until(socketAppeared + std::chrono::duration<double>(delay));
            testing::BridgeRun bridge({{"TORVEL_SOCKET_PATH", folder + "/hook.sock"}, {"HOME", folder + "/home"},
                                       {"PATH", "/usr/bin:/bin"}},
                                      payload);
            ASSERT_TRUE(bridge.started());
            QImage shot;
            // The panel window may come up after the socket, and may be made anew as the launch
            // settles: it is looked for at every look.
            const auto cardShows = [&] {
                const std::optional<xcb_window_t> panel = panelWindow(app->pid());
                return panel && showsApprovalCard(shot = panelPixels(*panel));
            };
            ASSERT_TRUE(waitFor([&] { return panelWindow(app->pid()).has_value(); }, 20)) << log(folder);
            // How fast it opens is the machine's; that it opens, and stays open past the launch's
            // own peek at the list, is the app's.
            const bool opened = waitFor(cardShows, 10);
            shot.save(QString::fromStdString(artefactFolder() + "/first-ask-" + (secondLaunch ? "second-" : "first-") +
                                             std::to_string(int(delay * 1000)) + "ms.png"));
            EXPECT_TRUE(opened) << log(folder);
            // The card stays open once the launch's own peek at the list would have folded.
            std::this_thread::sleep_for(std::chrono::milliseconds(2200));
            EXPECT_TRUE(waitFor(cardShows, 0.2));
        }
    }
}

} // namespace
} // namespace torvel

#endif
