/*
 * Tests the sound settings page in two layers: first the model alone, then SoundPage.qml drawn
 * offscreen over that same model. The base fixture builds a SoundManager over a recording output
 * and settings kept in a temporary folder. A test acts on the model or one of its rows, then reads
 * the stored keys, the captions or the list of sounds that reached the output. The view fixture
 * derives from it and adds the hosted page, so the view tests call settle() after a change before
 * they read the items on screen.
 */
#include "Torvel/SettingsUI/Pages/SoundPageModel.h"
#include "Torvel/SettingsUI/Pages/StartupSoundPicker.h"

#include "Support/QuickViewHost.h"
#include "Support/RecordingSoundOutput.h"
#include "Support/TemporaryFolder.h"
#include "Support/TemporarySettings.h"
#include "Torvel/Done/SoundManager.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/Settings/SettingsManager.h"
#include "TorvelCore/Sound/WaveFile.h"

#include <gtest/gtest.h>

#include <optional>

#include <QQuickItem>

#include <fstream>

namespace torvel {
namespace {

// Answers the next choice with the path the test gives, or a cancel.
class FakeSoundFileChooser final : public SoundFileChooser {
public:
    // Answers before it returns, so a test can check the result right after chooseCustomSound().
    // The title is recorded first, and next is not used up: a second choice gets the same answer
    // until the test changes it.
    void choose(const std::string& title, QWindow*, Answer answer) override {
        titles.push_back(title);
        answer(next);
    }
    // An empty value stands for a cancelled dialog, which is also the state a new chooser starts
    // in.
    std::optional<std::string> next;
    std::vector<std::string> titles;
};

// The order of the fields matters, because each initialiser uses the ones above it: the settings
// file lies in folder, sounds takes the address of output, and model takes the settings, sounds
// and chooser. Destruction runs the other way, so nothing loses an object it points to while it
// still exists.
class SoundPageTest : public ::testing::Test {
protected:
    SoundManager::Host soundHost() {
        SoundManager::Host host;
        host.output = &output;
        // Looks the member up at each call, while pageHost() below hands over the settings pointer
        // as it is at that moment.
        host.defaults = [this] { return defaults; };
        // No reason for quiet is ever reported, so what a test hears depends on its settings and
        // not on the state of the machine.
        host.quietReasons = [] { return std::set<QuietState::Reason>(); };
        return host;
    }
    SoundPageModel::Host pageHost() {
        SoundPageModel::Host host;
        host.defaults = defaults;
        host.sounds = &sounds;
        host.chooser = &chooser;
        // The language is fixed to English because the tests compare captions word for word.
        host.text = [](std::string_view key) { return L10n::text(key, "en"); };
        return host;
    }
    // Puts a real mono file of two samples into the temporary folder and returns its full path.
    // The stream is a temporary object, so it is flushed and closed at the end of its statement,
    // before a caller can open the path.
    std::string writeWave(const std::string& name) {
        WaveFile wave;
        wave.sampleRate = 8000;
        wave.channels = 1;
        wave.samples = {1, 2};
        const Bytes bytes = wave.write();
        const std::string path = folder.path() + "/" + name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    testing::TemporaryFolder folder{"torvel-sound-page"};
    // The defaults are registered inside the initialiser so that they are in place before sounds
    // and model are built from this store.
    std::shared_ptr<UserDefaults> defaults = [this] {
        auto store = UserDefaults::atFilePath(folder.path() + "/settings.json");
        SettingsManager::registerDefaults(*store);
        return store;
    }();
    testing::RecordingSoundOutput output;
    SoundManager sounds{soundHost()};
    FakeSoundFileChooser chooser;
    // Has to come after the other fields: pageHost() copies the settings pointer, which is null
    // until the initialiser of defaults has run.
    SoundPageModel model{pageHost()};
};

// The pointer is followed without a check, so the name must be that of a row the model has.
SoundEventRowModel& rowOf(const SoundPageModel& model, const std::string& name) { return *model.row(name); }

TEST_F(SoundPageTest, theSliderStoresTheNearestStepOfFive) {
    // The value is rounded in units of five, with halves going up. 52.4 is 10.48 steps and becomes
    // 10, so 50 is stored; 57.5 is 11.5 steps and becomes 12, so 60. 2.5 is the telling case: half
    // a step gives 5, where rounding halves to even would give 0.
    const std::vector<std::pair<double, int>> cases = {{52.4, 50}, {57.5, 60}, {100, 100}, {0, 0}, {2.5, 5}, {97.4, 95}};
    for (const auto& [moved, stored] : cases) {
        model.setSliderVolume(moved);
        EXPECT_EQ(defaults->integerForKey("soundVolume"), stored) << moved;
    }
    // The last case moved the slider to 97.4, so the label shows the stored step and not the raw
    // position.
    EXPECT_EQ(model.volumeText(), QStringLiteral("95%"));
}

// The picker spreads its choice over two keys: soundBoot says whether a jingle plays and
// soundBootChoice says which one. The last entry, Off, at index 5, touches only the first.
TEST_F(SoundPageTest, theStartupPickerStoresItsChoiceAndPlaysAPickedJingleWhateverTheSwitches) {
    EXPECT_EQ(model.startupChoices(),
              (QStringList{"Classic", "Sunrise", "Island", "Torvel", "Desk", "Off"}));
    EXPECT_EQ(model.startupIndex(), 1) << "Sunrise by default";
    // Must hold for the check on the output below to mean anything: with sound effects on, hearing
    // the jingle would not show that the switch is passed over.
    ASSERT_FALSE(defaults->boolForKey("soundEnabled"));

    model.pickStartup(2);
    EXPECT_TRUE(defaults->boolForKey("soundBoot"));
    EXPECT_EQ(defaults->stringForKey("soundBootChoice"), "island");
    EXPECT_EQ(output.sources(), std::vector<std::string>{"boot_island"}) << "heard with sound effects off";

    // Only soundBoot goes false. Because the choice stays, switching back on can return to Island,
    // and the row's preview still has a jingle to play.
    model.pickStartup(5);
    EXPECT_FALSE(defaults->boolForKey("soundBoot"));
    EXPECT_EQ(defaults->stringForKey("soundBootChoice"), "island") << "off keeps the jingle";
    EXPECT_EQ(model.startupIndex(), 5);
    EXPECT_EQ(output.starts.size(), 1u) << "picking off plays nothing";
    // Both soundEnabled and soundBoot are false here, and the preview is heard all the same.
    rowOf(model, "8bit_boot").preview();
    EXPECT_EQ(output.sources().back(), "boot_island") << "the start-up preview plays the kept jingle";

    // Stored names are in lower case, as "island" above, so the label "Desk" matches none of them
    // although the list has such an entry. soundBoot has to be set again as well: it is still
    // false from picking Off, and the index would otherwise be 5.
    defaults->set("Desk", "soundBootChoice");
    defaults->set(true, "soundBoot");
    EXPECT_EQ(model.startupIndex(), 1) << "an unrecognised choice shows Sunrise";
}

TEST_F(SoundPageTest, aCustomFileReplacesTheCaptionUntilItIsReset) {
    SoundEventRowModel& complete = rowOf(model, "8bit_complete");
    EXPECT_EQ(complete.caption(), QStringLiteral("The session finished and nothing else is running"));
    EXPECT_FALSE(complete.hasCustom());

    // The cancel is tried while no custom path is stored, so a missing key afterwards proves that
    // nothing was written.
    chooser.next = std::nullopt;
    complete.chooseCustomSound();
    EXPECT_FALSE(defaults->objectForKey("soundCustomPath_8bit_complete")) << "a cancel changes nothing";

    // The setting keeps the full path, which the preview plays, while the caption shows only the
    // last part of it, chime.wav.
    const std::string path = writeWave("chime.wav");
    chooser.next = path;
    complete.chooseCustomSound();
    EXPECT_EQ(chooser.titles.back(), "Choose sound file");
    EXPECT_EQ(defaults->stringForKey("soundCustomPath_8bit_complete"), path);
    EXPECT_EQ(complete.caption(), QStringLiteral("Custom: chime.wav"));
    complete.preview();
    EXPECT_EQ(output.sources().back(), path);

    // A reset removes the key instead of storing an empty path. The caption and the preview then
    // fall back to the row's own text and its built-in sound, named like the row.
    complete.resetToDefault();
    EXPECT_FALSE(defaults->objectForKey("soundCustomPath_8bit_complete"));
    EXPECT_EQ(complete.caption(), QStringLiteral("The session finished and nothing else is running"));
    complete.preview();
    EXPECT_EQ(output.sources().back(), "8bit_complete");

    // Writes the key behind the row's back. This sound has no caption of its own, so the text
    // stays empty until reload() reads the setting again. No file is made for the path: the
    // caption is taken from its name alone.
    defaults->set(std::string("/elsewhere/set-by-hand.wav"), "soundCustomPath_8bit_start");
    SoundEventRowModel& start = rowOf(model, "8bit_start");
    EXPECT_EQ(start.caption(), QString()) << "read when the row was made";
    start.reload();
    EXPECT_EQ(start.caption(), QStringLiteral("Custom: set-by-hand.wav")) << "and again each time it comes on screen";
}

// The start-up row has two possible sources, the picked jingle and a custom file, and the file
// wins. The previous tests cover the same preview without a file, where the jingle is played.
TEST_F(SoundPageTest, aCustomStartupFileShowsTheFootnoteAndIsWhatTheStartupPreviewPlays) {
    EXPECT_FALSE(model.bootCustomNoteShown());
    const std::string path = writeWave("fanfare.wav");
    chooser.next = path;
    rowOf(model, "8bit_boot").chooseCustomSound();
    EXPECT_TRUE(model.bootCustomNoteShown());
    rowOf(model, "8bit_boot").preview();
    EXPECT_EQ(output.sources().back(), path);
}

// The page as it draws: offscreen, found by object names.
class SoundPageView : public SoundPageTest {
protected:
    // Being a member of the derived class, the host is built after the model and destroyed before
    // it, so the page never outlives the object that its model property points to.
    testing::QuickViewHost host{QStringLiteral("Torvel.SettingsUI"), QStringLiteral("SoundPage.qml"),
                                {{QStringLiteral("model"), QVariant::fromValue<QObject*>(&model)}},
                                QColor(244, 244, 245), QSize(560, 900)};

    // An item that does not exist counts as not shown, just like a hidden one. isVisible() also
    // takes the parents into account, so an item inside a hidden section is not shown either.
    bool shown(const char* name) const {
        QQuickItem* item = host.item(name);
        return item && item->isVisible();
    }
};

// Every visible text under `under` that holds `word`.
void collectTexts(QQuickItem* under, const QString& word, QStringList& found) {
    // A hidden child is skipped together with everything below it. Items without a text property
    // give an empty string and so do not match, but their children are still searched. Matches are
    // added to what found already holds.
    for (QQuickItem* child : under->childItems()) {
        if (!child->isVisible()) continue;
        if (const QString text = child->property("text").toString(); text.contains(word)) found.push_back(text);
        collectTexts(child, word, found);
    }
}

// Scene coordinates make items with different parents comparable, and also items of two pages
// hosted separately at the same size.
QRectF sceneRect(const QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

// The white card of the settings section that holds `item`, if one does.
QQuickItem* cardHolding(QQuickItem* item) {
    // The walk starts at the parent, so a card is not reported as holding itself, and it stops at
    // the nearest card.
    for (QQuickItem* up = item->parentItem(); up; up = up->parentItem())
        if (up->objectName() == QLatin1String("settingsSectionCard")) return up;
    return nullptr;
}

TEST_F(SoundPageView, withSoundOffOnlyTheMasterSwitchShows) {
    EXPECT_TRUE(shown("enableSoundToggle"));
    // These names are looked up again below once sound is on, which shows that they are absent
    // here because they are hidden and not because they are misspelt.
    for (const char* name : {"volumeLine", "sessionsSection", "interactionSection", "systemSection"})
        EXPECT_FALSE(shown(name)) << name;
    host.grab(QStringLiteral("sound-page-off"));

    model.setSoundEnabled(true);
    host.settle();
    for (const char* name : {"volumeLine", "sessionsSection", "interactionSection", "systemSection", "startupPicker"})
        EXPECT_TRUE(shown(name)) << name;
    EXPECT_FALSE(shown("bootCustomNote"));
    // The test sets neither the volume nor the jingle, so 50% here and Sunrise further down come
    // from the registered defaults.
    EXPECT_EQ(host.item("volumeValue")->property("text").toString(), QStringLiteral("50%"));
    EXPECT_FALSE(shown("appsNote")) << "the desktop apps it names have no build here";
    QStringList cowork;
    collectTexts(host.root(), QStringLiteral("Cowork"), cowork);
    EXPECT_TRUE(cowork.isEmpty()) << cowork.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(host.item("startupPicker")->property("currentText").toString(), QStringLiteral("Sunrise"));
    host.grab(QStringLiteral("sound-page-on"));
}

// The page draws as the others do: every row in a white section card, its title on the left and
// its switch (the master one too) right of it, in the column where the other pages' switches stand.
TEST_F(SoundPageView, rowsStandInSectionCardsWithTheirSwitchesInTheOtherPagesColumn) {
    model.setSoundEnabled(true);
    host.settle();
    host.grab(QStringLiteral("sound-page-cards"));

    testing::TemporarySettings settings;
    SettingsManager::registerDefaults(*settings.defaults);
    // This page is hosted at the same size as the sound page, so the edges of its toggle can serve
    // as the expected positions for the rows below.
    const testing::QuickViewHost other(QStringLiteral("Torvel.SettingsUI"), QStringLiteral("NotificationsPage.qml"),
                                       QVariantMap(), QColor(244, 244, 245), QSize(560, 900));
    QQuickItem* otherSwitch = other.item("settingsToggleSwitch");
    ASSERT_TRUE(otherSwitch);
    const double switchRight = sceneRect(otherSwitch).right();
    const double titleLeft = sceneRect(other.item("settingsToggleTitle")).left();

    QQuickItem* master = host.item("enableSoundToggle");
    ASSERT_TRUE(master);
    // The parts of a toggle have the same object names on both pages, so they are looked up below
    // the master toggle and not in the whole page.
    auto* masterSwitch = master->findChild<QQuickItem*>(QStringLiteral("settingsToggleSwitch"));
    auto* masterTitle = master->findChild<QQuickItem*>(QStringLiteral("settingsToggleTitle"));
    ASSERT_TRUE(masterSwitch && masterTitle);
    // One line of the page to measure. A null title marks a line that has to stand in a card but
    // is left out of the column checks, as the volume line is: it ends in a number and not in a
    // switch.
    struct Row {
        std::string name;
        QQuickItem* row;
        QQuickItem* title;
        QQuickItem* control;
    };
    std::vector<Row> rows{{"master", master, masterTitle, masterSwitch},
                          {"volume", host.item("volumeLine"), nullptr, host.item("volumeValue")}};
    for (const char* sound : {"8bit_start", "8bit_complete", "8bit_round", "8bit_error", "8bit_approval", "8bit_boot"}) {
        const std::string name(sound);
        // Where a row has no visible switch, its seat is measured instead, so the right edge is
        // checked for that row too.
        QQuickItem* control = host.item(("switch_" + name).c_str());
        if (!control || !control->isVisible()) control = host.item(("seat_" + name).c_str());
        rows.push_back({name, host.item(("soundRow_" + name).c_str()), host.item(("title_" + name).c_str()), control});
    }
    for (const Row& row : rows) {
        ASSERT_TRUE(row.row && row.control) << row.name;
        QQuickItem* card = cardHolding(row.row);
        ASSERT_TRUE(card) << row.name << " stands outside a section card";
        EXPECT_TRUE(sceneRect(card).contains(sceneRect(row.row))) << row.name;
        if (!row.title) continue;
        EXPECT_DOUBLE_EQ(sceneRect(row.title).left(), titleLeft) << row.name << "'s title starts where the others' do";
        // The title may end anywhere before the switch, so this is only a bound, whereas the outer
        // edges on both sides must agree with the other page exactly, up to floating-point
        // rounding.
        EXPECT_LE(sceneRect(row.title).right(), sceneRect(row.control).left()) << row.name << "'s switch stands right of its title";
        EXPECT_DOUBLE_EQ(sceneRect(row.control).right(), switchRight) << row.name << "'s switch stands in the others' column";
    }
}

TEST_F(SoundPageView, aCustomFileShowsItsNameInOrangeAndTheResetRestoresTheCaption) {
    model.setSoundEnabled(true);
    const std::string path = writeWave("ding.wav");
    chooser.next = path;
    rowOf(model, "8bit_error").chooseCustomSound();
    host.settle();
    // The same item is read again after the reset, so the text and the colour have to change in
    // place.
    QQuickItem* caption = host.item("caption_8bit_error");
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->property("text").toString(), QStringLiteral("Custom: ding.wav"));
    EXPECT_EQ(caption->property("color").value<QColor>(), QColor("orange"));
    host.grab(QStringLiteral("sound-page-custom"));

    rowOf(model, "8bit_error").resetToDefault();
    host.settle();
    EXPECT_EQ(caption->property("text").toString(),
              QStringLiteral("A failed turn \u2014 not a dead subagent, not every failed tool call"));
    // Only the orange is ruled out; the ordinary caption colour is not fixed by this test.
    EXPECT_NE(caption->property("color").value<QColor>(), QColor("orange"));
}

TEST_F(SoundPageView, theSliderAndTheSwitchesWriteTheSettings) {
    model.setSoundEnabled(true);
    host.settle();
    QQuickItem* slider = host.item("volumeSlider");
    ASSERT_TRUE(slider);
    // No pointer is at work here, so the signal is raised by hand, once with the value untouched
    // and once after it is set to 57.5. The check follows the second one, where 57.5 is stored as
    // 60.
    QMetaObject::invokeMethod(slider, "moved");
    slider->setProperty("value", 57.5);
    QMetaObject::invokeMethod(slider, "moved");
    EXPECT_EQ(defaults->integerForKey("soundVolume"), 60);
    host.settle();
    EXPECT_EQ(host.item("volumeValue")->property("text").toString(), QStringLiteral("60%"));

    QQuickItem* round = host.item("switch_8bit_round");
    ASSERT_TRUE(round);
    EXPECT_FALSE(round->property("checked").toBool());
    // Goes straight to the settings, not through the model or the switch, so the switch can only
    // turn on if the page follows the store.
    defaults->set(true, "soundRoundComplete");
    host.settle();
    EXPECT_TRUE(round->property("checked").toBool()) << "a change made elsewhere shows at once";
}

// Every caption is shown whole in the room its row has; the menus, previews and switches (the
// start-up picker among them) stand in one column; a menu opened by its button stays inside the
// window.
TEST_F(SoundPageView, captionsAreWholeTheControlsStandInColumnsAndTheMenuStaysInTheWindow) {
    model.setSoundEnabled(true);
    host.settle();
    // The layouts take their places when a frame is drawn.
    host.grab(QStringLiteral("sound-page-columns"));
    const char* sounds[] = {"8bit_start", "8bit_complete", "8bit_round", "8bit_error", "8bit_approval", "8bit_boot"};
    // The first row fills all three values and the later rows are compared with them. They are set
    // together, so testing menuX alone is enough.
    std::optional<double> menuX, previewX, seatRight;
    for (const char* sound : sounds) {
        const QString name = QString::fromLatin1(sound);
        // A row without a visible caption skips this check but still has to keep to the columns.
        if (QQuickItem* caption = host.item(("caption_" + name).toLatin1().constData()); caption && caption->isVisible()) {
            EXPECT_FALSE(caption->property("truncated").toBool()) << sound;
            // The truncated flag tells of text that was cut, and the width tells of text painted
            // past its item. Half a pixel is allowed for fractional text widths.
            EXPECT_LE(caption->property("contentWidth").toDouble(), caption->width() + 0.5) << sound;
        }
        QQuickItem* menu = host.item(("customMenu_" + name).toLatin1().constData());
        QQuickItem* preview = host.item(("preview_" + name).toLatin1().constData());
        QQuickItem* seat = host.item(("seat_" + name).toLatin1().constData());
        ASSERT_TRUE(menu && preview && seat) << sound;
        const double x = menu->mapToScene(QPointF()).x();
        const double px = preview->mapToScene(QPointF()).x();
        const double right = seat->mapToScene(QPointF(seat->width(), 0)).x();
        if (!menuX) {
            menuX = x;
            previewX = px;
            seatRight = right;
        }
        EXPECT_DOUBLE_EQ(x, *menuX) << sound << "'s menu stands in the column";
        EXPECT_DOUBLE_EQ(px, *previewX) << sound << "'s preview stands in the column";
        EXPECT_DOUBLE_EQ(right, *seatRight) << sound;
    }
    QQuickItem* picker = host.item("startupPicker");
    ASSERT_TRUE(picker);
    // The reference is certain to be set here, since a row with a missing control would have ended
    // the test inside the loop. The picker may end earlier than the seats, but not further right.
    EXPECT_LE(picker->mapToScene(QPointF(picker->width(), 0)).x(), *seatRight + 0.5);

    QQuickItem* button = host.item("customMenu_8bit_boot");
    QMetaObject::invokeMethod(button, "clicked");
    host.settle();
    QObject* popup = nullptr;
    // A popup is not itself a visual item, so it is searched for as a plain QObject. If several
    // objects have the name, the last one is used.
    for (QObject* object : host.root()->findChildren<QObject*>(QStringLiteral("customMenuPopup_8bit_boot"))) popup = object;
    ASSERT_TRUE(popup);
    // While an opening transition runs, a popup is already visible but not yet opened, so either
    // one will do.
    EXPECT_TRUE(popup->property("opened").toBool() || popup->property("visible").toBool());
    // The popup's x is relative to its parent, hence the button's position is added. The sum is
    // used only in the failure message; the check itself measures the content item.
    const double popupX = popup->property("x").toDouble() + button->mapToScene(QPointF()).x();
    QQuickItem* popupItem = popup->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(popupItem);
    const QPointF popupRight = popupItem->mapToScene(QPointF(popupItem->width(), 0));
    EXPECT_LE(popupRight.x(), host.root()->width()) << "the menu ends inside the window (starts at " << popupX << ")";
    host.grab(QStringLiteral("sound-page-menu"));
}

} // namespace
} // namespace torvel
