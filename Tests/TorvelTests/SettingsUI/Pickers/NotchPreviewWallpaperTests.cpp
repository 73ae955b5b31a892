/*
 * Tests how the notch preview gets its wallpaper and where it places it. The store runs against a
 * desktop held in memory: load() returns while the work is still going on, and the picture arrives
 * once the event loop runs. The image reduction is tested on real files in a temporary folder, and
 * the placement as plain arithmetic on rectangles.
 */
#include "Torvel/SettingsUI/Pickers/NotchPreviewWallpaperStore.h"
#include "Torvel/SettingsUI/Pickers/NotchPreviewWallpaperView.h"

#include "Support/EventLoop.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>

namespace torvel {
namespace {

// A desktop whose files are named in memory; counts how often the store looks.
struct FakeDesktop {
    std::optional<std::string> picture;
    std::set<std::string> readable;
    std::set<std::string> decodable;
    // The counter is atomic and the decoded list is guarded by a mutex, so the callbacks may run
    // on another thread than the test.
    std::atomic<int> lookups{0};
    std::mutex lock;
    std::vector<std::string> decoded;

    // The callbacks keep a pointer to this object, so a test must declare the desktop before the
    // store that uses it.
    DesktopPictureSource source() {
        return {.desktopPicture = [this] {
                    ++lookups;
                    return picture;
                },
                .isReadable = [this](const std::string& path) { return readable.count(path) > 0; },
                .decode = [this](const std::string& path) -> std::optional<QImage> {
                    std::lock_guard<std::mutex> held(lock);
                    decoded.push_back(path);
                    // The path is noted before this check, so failed attempts are listed too.
                    if (!decodable.count(path)) return std::nullopt;
                    QImage image(8, 4, QImage::Format_RGB32);
                    image.fill(Qt::red);
                    return image;
                }};
    }
};

TEST(NotchPreviewWallpaperStore, twoPreviewsShareOneLoadAndKeepItsPicture) {
    FakeDesktop desktop;
    // This file can be read but not decoded, which forces the store on to the default background.
    // The decoded list below confirms that order.
    desktop.picture = "/home/u/broken.jpg";
    desktop.readable = {"/home/u/broken.jpg", "/usr/share/backgrounds/default.png"};
    desktop.decodable = {"/usr/share/backgrounds/default.png"};
    NotchPreviewWallpaperStore store(desktop.source());
    int announced = 0;
    QObject::connect(&store, &NotchPreviewWallpaperStore::pictureChanged, [&] { ++announced; });

    store.load();
    // A second call during a running load must join it: the lookup count stays at 1 and the change
    // is announced once.
    store.load();
    EXPECT_TRUE(store.isLoading());
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return store.hasPicture(); }));
    EXPECT_FALSE(store.isLoading());
    EXPECT_EQ(desktop.lookups, 1);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(desktop.decoded, (std::vector<std::string>{"/home/u/broken.jpg", "/usr/share/backgrounds/default.png"}));

    // A picture set later is not followed during the run.
    desktop.picture = "/home/u/new.jpg";
    store.load();
    EXPECT_FALSE(store.isLoading());
    EXPECT_EQ(desktop.lookups, 1);
}

TEST(NotchPreviewWallpaperStore, aLoadThatFindsNothingLetsTheNextPreviewTryAgain) {
    FakeDesktop desktop;
    NotchPreviewWallpaperStore store(desktop.source());
    store.load();
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return !store.isLoading(); }));
    EXPECT_FALSE(store.hasPicture());
    // The desktop still names no picture, so the retry succeeds through the default background
    // alone. The count of 2 shows that the desktop was asked again.
    desktop.readable = {"/usr/share/backgrounds/default.png"};
    desktop.decodable = desktop.readable;
    store.load();
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return store.hasPicture(); }));
    EXPECT_EQ(desktop.lookups, 2);
}

TEST(NotchPreviewWallpaperStore, decodesAReducedUprightCopyOrNothing) {
    testing::TemporaryFolder folder{"torvel-wallpaper"};
    // The width is brought down to 1600 and the height follows in proportion: 3200 by 1000 becomes
    // 1600 by 500. The 300 by 200 picture below is already small enough and is not enlarged.
    QImage wide(3200, 1000, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    ASSERT_TRUE(wide.save(QString::fromStdString(folder.path() + "/wide.png")));
    const std::optional<QImage> band = DesktopPictureSource::decodeBand(folder.path() + "/wide.png");
    ASSERT_TRUE(band);
    EXPECT_EQ(band->size(), QSize(1600, 500));

    QImage small(300, 200, QImage::Format_RGB32);
    small.fill(Qt::green);
    ASSERT_TRUE(small.save(QString::fromStdString(folder.path() + "/small.jpg")));
    EXPECT_EQ(DesktopPictureSource::decodeBand(folder.path() + "/small.jpg")->size(), QSize(300, 200));

    std::FILE* junk = std::fopen((folder.path() + "/junk.jpg").c_str(), "w");
    std::fputs("not an image", junk);
    std::fclose(junk);
    EXPECT_FALSE(DesktopPictureSource::decodeBand(folder.path() + "/junk.jpg"));
    // A folder is refused although it exists, while the junk file counts as readable. Only
    // decoding finds out that it is no image.
    EXPECT_FALSE(DesktopPictureSource::production().isReadable(folder.path()));
    EXPECT_TRUE(DesktopPictureSource::production().isReadable(folder.path() + "/junk.jpg"));
}

TEST(NotchPreviewWallpaperView, fillsTheAreaShowingTheTopBandOrTheMiddleAcross) {
    // The picture is scaled to cover the area. At 1600 by 1000 the factor is 400 / 1600, which
    // gives a height of 250. At 1600 by 88 the height already fits, so the left edge is (400 -
    // 1600) / 2 = -600.
    const QRectF area(0, 0, 400, 88);
    // Taller than the area: full width, top edges together, the rest cut below.
    EXPECT_EQ(NotchPreviewWallpaperView::pictureRect({1600, 1000}, area), QRectF(0, 0, 400, 250));
    // Wider: full height, centred across.
    EXPECT_EQ(NotchPreviewWallpaperView::pictureRect({1600, 88}, area), QRectF(-600, 0, 1600, 88));
}

} // namespace
} // namespace torvel
