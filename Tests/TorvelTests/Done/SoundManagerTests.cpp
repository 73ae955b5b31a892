/*
 * Checks which sound is started, at what volume and under which settings, without an audio device.
 * Tests write settings, move the fixture's clock or quiet reasons, then call the manager and read
 * the starts, stops and beeps that the recording output collected. Because the host's callbacks
 * read the fixture's fields at call time, one manager can be taken through a whole table of cases.
 * The last test leaves the manager aside and decodes the built-in wave files from the Qt
 * resources.
 */
#include "Torvel/Done/SoundManager.h"

#include "Support/ProcessTimeZone.h"
#include "Support/RecordingSoundOutput.h"
#include "Support/TemporaryFolder.h"
#include "Torvel/Settings/SettingsManager.h"
#include "TorvelCore/Sound/WaveFile.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace torvel {
namespace {

using Reason = QuietState::Reason;

void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Two samples at 8 kHz last a quarter of a millisecond, yet they make a complete wave that the
// manager accepts as a custom sound.
Bytes tinyWave(std::int16_t sample) {
    WaveFile wave;
    wave.sampleRate = 8000;
    wave.channels = 1;
    wave.samples = {sample, sample};
    return wave.write();
}

// A player over fresh settings (the app's registered defaults), a fixed clock in a UTC
// process and a recording output.
class SoundManagerTest : public ::testing::Test {
protected:
    // The callbacks capture the fixture, so a test can change now, reasons or defaults after the
    // manager was built and the next call sees the change. A manager made from this host must not
    // outlive the fixture.
    SoundManager::Host host(std::string resourceRoot = ":/sounds") {
        SoundManager::Host host;
        host.output = &output;
        host.defaults = [this] { return defaults; };
        host.clock = TorvelClock([this] { return now; });
        host.quietReasons = [this] { return reasons; };
        host.resourceRoot = std::move(resourceRoot);
        return host;
    }
    void enable() { defaults->set(true, "soundEnabled"); }
    std::string path(const std::string& name) const { return folder.path() + "/" + name; }

    testing::ProcessTimeZone zone{"UTC"};
    testing::TemporaryFolder folder{"torvel-sounds"};
    // The initialiser uses folder, so folder has to stay declared above it.
    std::shared_ptr<UserDefaults> defaults = [this] {
        auto store = UserDefaults::atFilePath(folder.path() + "/settings.json");
        SettingsManager::registerDefaults(*store);
        return store;
    }();
    TimePoint now = testing::utcMoment(2026, 3, 4, 12, 0);
    std::set<Reason> reasons;
    testing::RecordingSoundOutput output;
};

TEST_F(SoundManagerTest, theQuietGateLetsAnEventThroughOnlyWhenEverySwitchAllowsIt) {
    struct Case {
        bool master;
        bool quietHours;
        std::set<Reason> reasons;
        bool eventSwitch;
        bool heard;
    };
    // The first row allows the sound, and the next five each change one thing that must silence
    // it. The last row turns off both switches while quiet hours and a reason hold, which shows
    // that isQuietNow() answers independently of the switches.
    const std::vector<Case> cases = {
        {true, false, {}, true, true},
        {false, false, {}, true, false},
        {true, true, {}, true, false},
        {true, false, {Reason::focus}, true, false},
        {true, false, {Reason::screenShared}, true, false},
        {true, false, {}, false, false},
        {false, true, {Reason::hours}, false, false},
    };
    SoundManager manager(host());
    // 23:00 falls within quiet hours when no start or end is stored, so in this table the
    // quietHoursEnabled switch alone decides whether they apply.
    now = testing::utcMoment(2026, 3, 4, 23, 0);
    for (const Case& c : cases) {
        defaults->set(c.master, "soundEnabled");
        defaults->set(c.quietHours, "quietHoursEnabled");
        defaults->set(c.eventSwitch, "soundTaskError");
        reasons = c.reasons;
        output.starts.clear();
        manager.handleEvent("Torvel.FailurePinned");
        EXPECT_EQ(output.starts.size(), c.heard ? 1u : 0u) << c.master << c.quietHours << c.reasons.size() << c.eventSwitch;
        EXPECT_EQ(manager.wouldPlay("Torvel.FailurePinned"), c.heard);
        EXPECT_EQ(manager.isQuietNow(), c.quietHours || !c.reasons.empty()) << "the master switch is no part of quiet";
    }
}

TEST_F(SoundManagerTest, quietHoursHoldFromTheirStartMinuteUpToTheirEndMinute) {
    struct Case {
        std::optional<int> start;
        std::optional<int> end;
        int hour;
        int minute;
        bool quiet;
    };
    // Start and end are minutes since midnight, with the start included and the end excluded. 1320
    // to 480 is 22:00 to 08:00 and wraps past midnight, so 7:59 is quiet and 8:00 is not. An equal
    // start and end, as in 600 to 600, is an empty range and not a whole day. Rows without values
    // use the defaults, whose start is 22:00.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, 21, 59, false}, {std::nullopt, std::nullopt, 22, 0, true},
        {1320, 480, 7, 59, true},                    {1320, 480, 8, 0, false},
        {60, 120, 0, 59, false},                     {60, 120, 1, 0, true},
        {60, 120, 1, 59, true},                      {60, 120, 2, 0, false},
        {600, 600, 10, 0, false},                    {600, 600, 3, 0, false},
        {0, 480, 0, 0, true},                        {0, 480, 23, 0, false},
    };
    SoundManager manager(host());
    enable();
    defaults->set(true, "quietHoursEnabled");
    for (const Case& c : cases) {
        if (c.start) defaults->set(*c.start, "quietHoursStart");
        else defaults->removeObject("quietHoursStart");
        if (c.end) defaults->set(*c.end, "quietHoursEnd");
        else defaults->removeObject("quietHoursEnd");
        // The extra 30 seconds show that only the whole minute counts: 7:59:30 is still quiet
        // before an 8:00 end, and 21:59:30 is not yet quiet before a 22:00 start.
        now = testing::utcMoment(2026, 3, 4, c.hour, c.minute, 30);
        output.starts.clear();
        manager.handleEvent("SessionStart");
        EXPECT_EQ(manager.isQuietNow(), c.quiet) << c.hour << ":" << c.minute;
        EXPECT_EQ(output.starts.empty(), c.quiet) << c.hour << ":" << c.minute;
    }
}

TEST_F(SoundManagerTest, eventsAreFoundByTheirExactNameAndTurnSwitchesOfAFreshInstall) {
    SoundManager manager(host());
    for (const auto& event : SoundManager::eventSounds) manager.handleEvent(std::string(event.eventName));
    EXPECT_TRUE(output.starts.empty()) << "a fresh installation is silent";

    enable();
    for (const auto& event : SoundManager::eventSounds) manager.handleEvent(std::string(event.eventName));
    // The manager was driven in the order of eventSounds, so this list also fixes the order of
    // that table. The round sound is absent because its own switch is off by default, even with
    // the master switch on.
    EXPECT_EQ(output.sources(), (std::vector<std::string>{"8bit_start", "8bit_complete", "8bit_error", "8bit_approval"}))
        << "the turn sound waits for its own switch";
    EXPECT_FALSE(manager.wouldPlay("Torvel.RoundComplete"));

    output.starts.clear();
    // Names must match in case and length, so a trailing space is enough to miss. Stop is a real
    // hook event but has no entry of its own in the table.
    for (const std::string name : {"sessionstart", "SESSIONSTART", "Stop", "PermissionRequest ", "Torvel.Unknown"}) {
        manager.handleEvent(name);
        EXPECT_FALSE(manager.wouldPlay(name)) << name;
    }
    EXPECT_TRUE(output.starts.empty());

    defaults->set(true, "soundRoundComplete");
    manager.handleEvent("Torvel.RoundComplete");
    manager.playCoworkAsk();
    EXPECT_EQ(output.sources(), (std::vector<std::string>{"8bit_round", "8bit_approval"}));
    // The cowork request plays the approval sound and also obeys the approval switch, so the count
    // stays at the two sounds from before.
    defaults->set(false, "soundApprovalNeeded");
    manager.playCoworkAsk();
    EXPECT_EQ(output.starts.size(), 2u);
}

TEST_F(SoundManagerTest, aSoundComesFromItsCustomFileElseTheCacheElseTheResourcesElseTheBeep) {
    writeFile(path("good.wav"), tinyWave(100));
    writeFile(path("broken.wav"), bytesOf("RIFF....WAVEnot really"));
    writeFile(path("song.mp3"), bytesOf("ID3\x04 an mp3 file"));
    {
        // The file starts with a valid wave and is one byte over the limit, so its size is what
        // sets it apart from good.wav.
        Bytes huge = tinyWave(1);
        huge.resize(SoundManager::maximumCustomFileSize + 1, 0);
        writeFile(path("huge.wav"), huge);
    }
    // Opening a FIFO for reading normally blocks until a writer appears. A manager that opened
    // this path like a regular file would hang the test here.
    ASSERT_EQ(::mkfifo(path("fifo.wav").c_str(), 0600), 0);

    struct Case {
        std::string customPath;
        std::string heard;
    };
    const std::vector<Case> cases = {
        {path("good.wav"), path("good.wav")}, {path("missing.wav"), "8bit_error"},
        {path("broken.wav"), "8bit_error"},   {path("song.mp3"), "8bit_error"},
        {path("huge.wav"), "8bit_error"},     {path("fifo.wav"), "8bit_error"},
        {"", "8bit_error"},
    };
    SoundManager manager(host());
    for (const Case& c : cases) {
        defaults->set(c.customPath, "soundCustomPath_8bit_error");
        output.starts.clear();
        manager.preview("8bit_error");
        ASSERT_EQ(output.sources(), std::vector<std::string>{c.heard}) << c.customPath;
    }

    output.starts.clear();
    manager.preview("boot_desk");
    EXPECT_EQ(output.sources(), std::vector<std::string>{"boot_desk"}) << "a jingle is read from the resources";

    // Only a top-level copy: the "Resources" subfolder comes first, then the root.
    writeFile(path("top_only.wav"), tinyWave(7));
    // A second manager is needed because the first may already hold 8bit_error in its cache. The
    // last case above left the custom path empty, so with this folder as root the error sound has
    // no source left and must beep.
    SoundManager fromFolder(host(folder.path()));
    output.starts.clear();
    fromFolder.preview("top_only");
    fromFolder.preview("8bit_error");
    EXPECT_EQ(output.sources(), std::vector<std::string>{"top_only"});
    EXPECT_EQ(output.beeps, 1) << "a sound found nowhere beeps";
}

TEST_F(SoundManagerTest, aRepeatedEventSoundRestartsWhileDifferentSoundsOverlap) {
    SoundManager manager(host());
    enable();
    manager.handleEvent("PermissionRequest");
    manager.handleEvent("SessionStart");
    EXPECT_EQ(output.stops, 0) << "two different sounds overlap";
    // The third start is the approval sound again. It stops playbacks[0], the first approval, and
    // leaves playbacks[1], the session sound, running.
    manager.handleEvent("PermissionRequest");
    EXPECT_EQ(output.stops, 1);
    EXPECT_FALSE(output.playbacks[0]->isPlaying());

    output.playbacks[2]->finish();
    manager.handleEvent("PermissionRequest");
    EXPECT_EQ(output.stops, 1) << "a sound that has ended is not stopped again";

    writeFile(path("mine.wav"), tinyWave(3));
    defaults->set(path("mine.wav"), "soundCustomPath_8bit_start");
    // The built-in session sound from earlier has not been finished, and the custom file stops
    // neither it nor its own previous play, so the stop count remains 1.
    manager.handleEvent("SessionStart");
    manager.handleEvent("SessionStart");
    EXPECT_EQ(output.stops, 1) << "a custom file is read afresh at each play, so it never cuts itself";
}

TEST_F(SoundManagerTest, theVolumeIsTheStoredPercentAndZeroStillStarts) {
    SoundManager manager(host());
    // The percentage becomes a factor, so 35 gives 0.35. Volume 0 must still reach the output as a
    // start, which the final count of three checks.
    for (const int volume : {0, 35, 100}) {
        defaults->set(volume, "soundVolume");
        manager.preview("8bit_round");
        EXPECT_DOUBLE_EQ(output.starts.back().volume, volume / 100.0);
    }
    EXPECT_EQ(output.starts.size(), 3u);
}

TEST_F(SoundManagerTest, previewsAndPickedJinglesIgnoreSwitchesAndQuiet) {
    SoundManager manager(host());
    // The clock stands at noon, outside the default quiet hours, so the focus reason is what makes
    // this moment quiet. The master switch also stays at its default, off.
    reasons = {Reason::focus};
    defaults->set(true, "quietHoursEnabled");
    manager.preview("boot_island");
    writeFile(path("own.wav"), tinyWave(5));
    manager.previewCustom(path("own.wav"));
    manager.previewCustom(path("nothing-here.wav"));
    writeFile(path("broken.wav"), bytesOf("RIFF"));
    manager.previewCustom(path("broken.wav"));
    EXPECT_EQ(output.sources(), (std::vector<std::string>{"boot_island", path("own.wav")}));
    EXPECT_EQ(output.beeps, 2) << "a custom file that cannot be played beeps";

    manager.playBoot();
    EXPECT_EQ(output.starts.size(), 2u) << "the launch jingle honours the quiet gate";
}

TEST_F(SoundManagerTest, theLaunchPlaysTheChosenJingleOrTheCustomStartupFile) {
    const auto exists = [](const std::string& path) { return path == "/sounds/mine.wav"; };
    struct Case {
        std::optional<std::string> custom;
        std::optional<std::string> choice;
        std::string name;
    };
    // A custom start-up file wins only if its path is set and the file exists. The answer is then
    // 8bit_boot, because the custom path is stored under that sound's key. An empty or missing
    // file falls back to the chosen jingle, and an unknown choice, including one in the wrong
    // case, gives boot_sunrise.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, "boot_sunrise"},
        {std::nullopt, "classic", "8bit_boot"},
        {std::nullopt, "island", "boot_island"},
        {std::nullopt, "torvel", "boot_torvel"},
        {std::nullopt, "desk", "boot_desk"},
        {std::nullopt, "Desk", "boot_sunrise"},
        {"", "desk", "boot_desk"},
        {"/sounds/gone.wav", "desk", "boot_desk"},
        {"/sounds/mine.wav", "desk", "8bit_boot"},
    };
    for (const Case& c : cases) {
        if (c.custom) defaults->set(*c.custom, "soundCustomPath_8bit_boot");
        else defaults->removeObject("soundCustomPath_8bit_boot");
        if (c.choice) defaults->set(*c.choice, "soundBootChoice");
        else defaults->removeObject("soundBootChoice");
        EXPECT_EQ(SoundManager::bootSoundName(*defaults, exists), c.name) << c.custom.value_or("-") << c.choice.value_or("-");
    }

    SoundManager manager(host());
    enable();
    defaults->set("island", "soundBootChoice");
    writeFile(path("broken.wav"), bytesOf("not a wave"));
    // The broken file does exist, so it overrides the island choice and selects 8bit_boot. Only
    // when it is loaded does decoding fail, and the built-in sound of that same name is played.
    // The second playBoot() adds nothing because its switch is off.
    defaults->set(path("broken.wav"), "soundCustomPath_8bit_boot");
    manager.playBoot();
    defaults->set(false, "soundBoot");
    manager.playBoot();
    EXPECT_EQ(output.sources(), std::vector<std::string>{"8bit_boot"})
        << "an undecodable custom start-up file plays the classic jingle";
}

TEST(SoundResources, everyGeneratedSoundIsAWaveOfItsOwnOpeningPitch) {
    const std::vector<std::string> names = {"8bit_start", "8bit_complete", "8bit_round",  "8bit_error",  "8bit_approval",
                                            "8bit_boot",  "boot_sunrise",  "boot_island", "boot_torvel", "boot_desk"};
    std::set<std::vector<std::int16_t>> openings;
    for (const std::string& name : names) {
        QFile file(QString::fromStdString(":/sounds/Resources/" + name + ".wav"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QByteArray data = file.readAll();
        const auto wave = WaveFile::read(Bytes(data.begin(), data.end()));
        ASSERT_TRUE(wave) << name;
        EXPECT_EQ(wave->channels, 1) << name;
        EXPECT_GT(wave->durationSeconds(), 0.1) << name;
        EXPECT_LT(wave->durationSeconds(), 1.5) << name;
        // The set drops duplicates, so its size equals the number of names only if no two sounds
        // share their first 400 samples. A mono wave of more than 0.1 s has that many at any rate
        // from 4 kHz up.
        openings.insert(std::vector<std::int16_t>(wave->samples.begin(), wave->samples.begin() + 400));
    }
    EXPECT_EQ(openings.size(), names.size());
}

} // namespace
} // namespace torvel
