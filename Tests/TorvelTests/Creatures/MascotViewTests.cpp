/*
 * Paints mascots offscreen and through the MascotView QML item, and checks pixels, colour counts,
 * redraw times and the thumbnail cache. The picture tests go from a MascotPicture through
 * painted() to an image; the view tests load the QML in a QuickViewHost and read the creature
 * item's properties or a grabbed frame. Where the art has to stay crisp, the colours in the image
 * are counted against the distinct fills of the same figure, so smoothing shows up as surplus
 * colours.
 */
#include "Support/EventLoop.h"
#include "Support/QuickViewHost.h"
#include "Support/TemporarySettings.h"
#include "Torvel/Creatures/MascotClock.h"
#include "Torvel/Creatures/MascotPicture.h"
#include "Torvel/Creatures/SpeciesThumbnails.h"
#include "TorvelCore/Creatures/Casting/CreatureCast.h"
#include "TorvelCore/Creatures/Rivad/ZovuvSkin.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <memory>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

namespace torvel {

namespace {

using testing::near;

QString artefact(const QString& name) {
    // Two folders up from the test binary, then Testing/artefacts, which is made when absent.
    // applicationDirPath() needs the application object to exist.
    QDir folder(QCoreApplication::applicationDirPath());
    folder.cdUp();
    folder.cdUp();
    folder.mkpath(QStringLiteral("Testing/artefacts"));
    return folder.filePath(QStringLiteral("Testing/artefacts/") + name + QStringLiteral(".png"));
}

// One picture painted offscreen at time t on black, saved for a person to look at.
QImage painted(const MascotPicture& picture, double size, double t, const QString& name) {
    QImage image(static_cast<int>(size), static_cast<int>(size), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so this fill is what lets a test expect black where
    // nothing was drawn.
    image.fill(Qt::black);
    {
        // The block ends the painter, so the drawing is finished before the image is saved and
        // returned.
        QPainter painter(&image);
        picture.paint(painter, size, t, std::nullopt, 1);
    }
    image.save(artefact(name));
    return image;
}

QColor rgb(const CreatureRGB& colour) { return MascotPainting::colour(colour); }

int distinctColours(const QImage& image) {
    // Colours one step apart in a single channel count as two, so each blend along a smoothed edge
    // adds to the number.
    std::set<QRgb> seen;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) seen.insert(image.pixel(x, y));
    return static_cast<int>(seen.size());
}

// The colours a picture's fills can give on black where at most two of them overlap.
int fillColours(const CreaturePixelPicture& picture) {
    std::set<std::tuple<int, int, int, int>> colours;
    // Alpha is part of the key because one colour at two opacities gives two shades on black.
    for (const CreaturePixelFill& fill : picture.fills) colours.insert({fill.red, fill.green, fill.blue, fill.alpha});
    return static_cast<int>(colours.size());
}

// A working tuxling in a mascot view of 42 points, at the mascot speed in percent.
// A working Tuxling at `speed` and its creature item, which runs its clock while it is shown.
struct WorkingTuxling {
    explicit WorkingTuxling(int speed) {
        // Stored before the view is built, so the creature finds this speed from its first
        // reading.
        settings.defaults->set(speed, "mascotSpeed");
        host = std::make_unique<testing::QuickViewHost>(QStringLiteral("Torvel.Creatures"), QStringLiteral("MascotView.qml"),
                                                        QVariantMap{{QStringLiteral("size"), 42},
                                                                    {QStringLiteral("status"), QStringLiteral("running")},
                                                                    {QStringLiteral("speciesOverride"), QStringLiteral("tuxling")}},
                                                        Qt::black, QSize(42, 42));
        creature = host->item("mascotCreature");
    }
    // Also false when the item was not found. Tests assert this first, which guards frames(),
    // where the pointer is used unchecked.
    bool running() const { return creature && creature->property("running").toBool(); }
    int frames() const { return creature->property("frameCount").toInt(); }

    // Declared before host, so the view is destroyed while its settings still exist. The creature
    // pointer is good only as long as host.
    testing::TemporarySettings settings;
    std::unique_ptr<testing::QuickViewHost> host;
    QQuickItem* creature = nullptr;
};

} // namespace

TEST(MascotPicture, theRabbitTypesAtItsDeskWithOneKeyLit) {
    MascotPicture picture;
    picture.skin = &ZovuvSkin::classic();
    picture.status = MascotAgentStatus::running;
    const ZovuvSkin& skin = ZovuvSkin::classic();
    // White at 0.9 opacity over the key colour, worked out per channel: a key channel of 0.5 gives
    // 0.9 + 0.05 = 0.95.
    const QColor lit = QColor::fromRgbF(0.9 * 1 + 0.1 * skin.kbKey.r, 0.9 * 1 + 0.1 * skin.kbKey.g, 0.9 * 1 + 0.1 * skin.kbKey.b);
    // The slab fills y 22 to 32 of a 32-point canvas, under the figure; the keys start at 23.1.
    const QImage still = painted(picture, 32, 0, "mascot-rivad-work-0");
    // At size 32 one canvas point is one pixel, so the canvas positions can be used as pixel
    // coordinates. Row 21 is the last one above the slab.
    EXPECT_TRUE(near(still.pixelColor(30, 30), rgb(skin.kbBase), 2));
    EXPECT_TRUE(near(still.pixelColor(1, 21), Qt::black, 2)) << "nothing of the desk above 22";
    EXPECT_TRUE(near(still.pixelColor(8, 26), rgb(skin.kbKey), 12)) << "a key of the second row, never lit at t 0";
    EXPECT_TRUE(near(still.pixelColor(3, 23), lit, 30)) << "key 0 lit at t 0";
    // At 0.95 the lit key is the fourth of the second row; at 1.25 the first of the first again.
    EXPECT_TRUE(near(painted(picture, 32, 0.95, "mascot-rivad-work-095").pixelColor(17, 26), lit, 30));
    // By 0.35 the light has left key 0, so the pixel that was lit at 0 shows the plain key colour
    // until the light returns at 1.25.
    EXPECT_TRUE(near(painted(picture, 32, 0.35, "mascot-rivad-work-035").pixelColor(3, 23), rgb(skin.kbKey), 30));
    EXPECT_TRUE(near(painted(picture, 32, 1.25, "mascot-rivad-work-125").pixelColor(3, 23), lit, 30));
}

TEST(MascotPicture, everySpeciesDrawsInItsOwnColoursInEveryScene) {
    for (const CreatureCollectionSpec& collection : CreatureCast::builtInCollections()) {
        for (const SpeciesSpec& species : collection.species) {
            for (const MascotAgentStatus status : {MascotAgentStatus::idle, MascotAgentStatus::running, MascotAgentStatus::waitingQuestion}) {
                SCOPED_TRACE(species.id + " " + std::string(MascotAgentStatuses::rawValue(status)));
                MascotPicture picture;
                picture.species = &species;
                picture.status = status;
                const QImage image = painted(picture, 42, 0.6, QString::fromStdString("mascot-" + species.id + "-") +
                                                                  QString::fromUtf8(MascotAgentStatuses::rawValue(status).data()));
                // Counts pixels within 3 of the species' own body colour. 21 of the 1764 are
                // enough, which leaves room for poses and props that cover much of the body.
                int body = 0;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x) body += near(image.pixelColor(x, y), rgb(species.palette.body), 3);
                EXPECT_GT(body, 20);
            }
        }
    }
}

TEST(MascotPicture, pixelArtKeepsHardEdgesAtASizeThatIsNoWholeMultipleOfItsGrid) {
    // 42 points over 16 cells is 2.625 pixels a cell: smoothed or unevenly banded it would show
    // dozens of blended colours along every edge.
    for (const char* id : {"tuxling", "lure"}) {
        // At work, and at ease (asleep, the glyphs' letters are smoothed as text is).
        for (const MascotAgentStatus status : {MascotAgentStatus::running, MascotAgentStatus::idle}) {
            SCOPED_TRACE(std::string(id) + " " + std::string(MascotAgentStatuses::rawValue(status)));
            MascotPicture picture;
            picture.species = CreatureCast::registrySpecies(id);
            picture.status = status;
            picture.atEase = true;
            const QImage image = painted(picture, 42, 0.6,
                                         QStringLiteral("mascot-crisp-%1-%2").arg(QString::fromLatin1(id)).arg(static_cast<int>(status)));
            // Overlaps add a few: the lit key over its key, the shadow under the feet.
            EXPECT_LE(distinctColours(image), fillColours(picture.figure(42, 0.6, 1)) + 6);
        }
    }
}

TEST(MascotView, aQuestionGlyphSitsInTheTopLeftCornerInTheAlertColour) {
    testing::TemporarySettings settings;
    testing::QuickViewHost host(QStringLiteral("Torvel.Creatures"), QStringLiteral("MascotView.qml"),
                                {{QStringLiteral("size"), 42},
                                 {QStringLiteral("status"), QStringLiteral("waitingQuestion")},
                                 {QStringLiteral("overlay"), QStringLiteral("question")},
                                 {QStringLiteral("speciesOverride"), QStringLiteral("lure")},
                                 {QStringLiteral("ambientAnimationsActive"), false}},
                                Qt::black, QSize(42, 42));
    const QImage shot = host.grab(QStringLiteral("mascot-view-question"));
    // 42 points make a grid of 2 whole pixels a cell: the dot of the mark is cell (2, 4).
    EXPECT_EQ(shot.pixelColor(5, 9), QColor(0xFF, 0x3D, 0x00));
    // Cell (2, 4) covers x 4 to 5 and y 8 to 9, so this pixel and the one checked above are its
    // opposite corners. The exact colour at both shows that neither corner is blended.
    EXPECT_EQ(shot.pixelColor(4, 8), QColor(0xFF, 0x3D, 0x00));
    EXPECT_TRUE(near(shot.pixelColor(6, 7), QColor(0, 0, 0), 4)) << "the dark backdrop around the cells";
}

TEST(MascotView, aWorkingCreatureRedrawsOnTheFiftyMillisecondInstantsAndAStillOneOnce) {
    // The app registers 100; a bare store reads 0, which holds every pose.
    const WorkingTuxling tuxling(100);
    ASSERT_TRUE(tuxling.running());
    QQuickItem* creature = tuxling.creature;
    // At least one and not exactly one, because the clock is shared and other holders in the
    // process would count too.
    EXPECT_GE(MascotClock::forInterval(50).holderCount(), 1u);
    std::vector<double> times;
    const int start = tuxling.frames();
    // No real time is -1, so the first reading is always kept.
    double last = -1;
    ASSERT_TRUE(testing::runEventLoopUntil(
        [&] {
            const double t = creature->property("time").toDouble();
            if (t != last) {
                times.push_back(t);
                last = t;
            }
            return tuxling.frames() - start >= 6;
        },
        10));
    // Six frames may give fewer readings, since the loop's condition can miss a time between two
    // looks. Three distinct times still give two steps to check.
    ASSERT_GE(times.size(), 3u);
    for (std::size_t i = 1; i < times.size(); ++i) {
        // A step counted in 50 ms instants: 0.10 s gives 2 and passes, so a skipped instant is
        // allowed, while 0.07 s gives 1.4 and fails.
        const double step = (times[i] - times[i - 1]) / 0.05;
        EXPECT_NEAR(step, std::round(step), 1e-3) << "on the grid";
        EXPECT_GT(times[i], times[i - 1]) << "never frozen";
    }

    creature->setProperty("animationsActive", false);
    EXPECT_FALSE(tuxling.running()) << "a still creature holds no clock";
}

TEST(MascotView, aTickThatChangesNoPixelDrawsNothingAndTheSceneGraphShowsTheCreatureCrisp) {
    // At speed 0 the clock still ticks, always at time 0: every tick gives the picture on screen.
    const WorkingTuxling still(0);
    ASSERT_TRUE(still.running());
    const int start = still.frames();
    // Half a second spans about ten instants of the 50 ms clock, so an unchanged frame count is
    // not just a lack of ticks.
    testing::runEventLoopFor(0.5);
    EXPECT_EQ(still.frames(), start);

    const QImage shot = still.host->grab(QStringLiteral("mascot-view-crisp"));
    const SpeciesSpec& tuxling = *CreatureCast::registrySpecies("tuxling");
    // Compared exactly, unlike the offscreen pictures, so a body pixel blended on its way through
    // the scene graph does not count.
    int body = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) body += shot.pixelColor(x, y).rgb() == rgb(tuxling.palette.body).rgb();
    EXPECT_GT(body, 20) << "drawn through the software scene graph";
    MascotPicture picture;
    picture.species = &tuxling;
    picture.status = MascotAgentStatus::running;
    // Time 0 matches the frame on screen, because speed 0 holds the creature there.
    EXPECT_LE(distinctColours(shot), fillColours(picture.figure(42, 0, 1)) + 6);
}

TEST(SpeciesThumbnails, drawsEachCreatureOnceAtTwoPixelsAPoint) {
    const SpeciesSpec* lure = CreatureCast::registrySpecies("lure");
    // The counter runs on across the process, so only the difference from here says what this test
    // rendered.
    const int before = SpeciesThumbnails::renderCount();
    const QImage first = SpeciesThumbnails::image(lure, ZovuvVariant::classic);
    // Another variant, yet no second render: the look matters only to the rabbit, which is asked
    // for with a null species.
    const QImage again = SpeciesThumbnails::image(lure, ZovuvVariant::starlight);
    EXPECT_EQ(SpeciesThumbnails::renderCount(), before + 1);
    // 36 pixels at a ratio of 2 make a thumbnail of 18 points.
    EXPECT_EQ(first.size(), QSize(36, 36));
    EXPECT_EQ(first.devicePixelRatio(), 2);
    // Equal QImage cache keys mean that both share the same pixel data, which is stronger than two
    // renders that look alike.
    EXPECT_EQ(first.cacheKey(), again.cacheKey());
    // For a null species the key carries the variant, and classic is the bare name without a
    // suffix. Were the two keys equal, both looks would share one cached image.
    EXPECT_EQ(SpeciesThumbnails::cacheKey(nullptr, ZovuvVariant::starlight), "zovuv-starlight");
    EXPECT_EQ(SpeciesThumbnails::cacheKey(nullptr, ZovuvVariant::classic), "zovuv");
    const QImage starlight = SpeciesThumbnails::image(nullptr, ZovuvVariant::starlight);
    first.save(artefact(QStringLiteral("thumbnail-lure")));
    starlight.save(artefact(QStringLiteral("thumbnail-starlight")));
    int blue = 0;
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 36; ++x) blue += near(starlight.pixelColor(x, y), rgb(ZovuvSkin::starlight().body), 3);
    EXPECT_GT(blue, 20) << "the sleeping rabbit in its starlight look";
}

} // namespace torvel
