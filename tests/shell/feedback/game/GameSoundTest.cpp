// The game makes sound: headless self-play records what a player would hear through SDL's disk
// driver, paced by the virtual clock (so every run records the same), and the recording holds
// the music and the effects, each silenced by its own switch.
#include "app/GameStart.h"
#include "app/GameTypes.h"
#include "crowd/zones/BattleZone.h"
#include "crowd/zones/ZoneWiring.h"
#include "crowd/zones/ZoneWorld.h"
#include "framework/di/ProjectContext.h"
#include "level/run/RunPlayerDataHost.h"
#include "platform/audio/Audio.h"
#include "platform/resources/Resources.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/boot/BootFailure.h"
#include "shell/boot/MetaServices.h"
#include "shell/feedback/SoundManager.h"
#include "tests/support/Headless.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnv.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::audio::Audio;

constexpr int kRate = 44100, kChannels = 2;
constexpr double kSeconds = 20; // the start screen, the tap, and well into the level
constexpr double kSilentDb = -60;

struct Recording {
    std::vector<double> secondDb; // RMS of each whole second, dBFS
    double peak = 0;              // largest |sample|, 0..1
    size_t clipped = 0;           // samples at full scale
    std::string backend;
    int menuBeds = 0, gameBeds = 0, startStingers = 0, voices = 0;
    int errors = 0;

    // The seconds from the first one with sound on.
    int SoundingSeconds() const {
        return static_cast<int>(
            std::count_if(secondDb.begin(), secondDb.end(), [](double db) { return db > kSilentDb; }));
    }
    double LoudestDb() const {
        return secondDb.empty() ? -200 : *std::max_element(secondDb.begin(), secondDb.end());
    }
    // The share of the seconds after the first sound that have sound.
    double Continuity() const {
        auto first = std::find_if(secondDb.begin(), secondDb.end(), [](double db) { return db > kSilentDb; });
        if (first == secondDb.end()) return 0;
        const auto rest = std::distance(first, secondDb.end());
        return static_cast<double>(
                   std::count_if(first, secondDb.end(), [](double db) { return db > kSilentDb; })) /
               static_cast<double>(rest);
    }
};

std::vector<double> SecondsDb(const std::vector<int16_t>& samples) {
    std::vector<double> out;
    const size_t perSecond = static_cast<size_t>(kRate) * kChannels;
    for (size_t at = 0; at + perSecond <= samples.size(); at += perSecond) {
        double sum = 0;
        for (size_t i = at; i < at + perSecond; ++i)
            sum += static_cast<double>(samples[i]) * samples[i];
        const double rms = std::sqrt(sum / static_cast<double>(perSecond)) / 32768.0;
        out.push_back(rms > 0 ? 20 * std::log10(rms) : -200);
    }
    return out;
}

// One headless self-play run with the given switches, recorded to a file of raw 16-bit stereo.
Recording Record(std::optional<int> soundOn, std::optional<int> musicOn) {
    testing_support::TempDir dir;
    const auto file = dir.Path() / "heard.raw";
    Recording result;
    {
        testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        testing_support::ScopedEnv output("SDL_DISKAUDIOFILE", file.string());
        testing_support::LogCapture logs;
        platform::storage::DataFolder::SetPath(dir.Path());
        platform::storage::PlayerPrefs::Reset();
        if (soundOn) platform::storage::PlayerPrefs::SetInt("sound_On", *soundOn);
        if (musicOn) platform::storage::PlayerPrefs::SetInt("music_On", *musicOn);

        platform::Engine engine(std::make_unique<platform::VirtualClock>(1.0 / 60.0));
        engine.App().headless = true;
        app::Options options;
        options.headless = true;
        options.autoplay = true;
        options.seed = 7;
        EXPECT_TRUE(app::StartGame(engine, options));
        Audio& audio = engine.Service<Audio>();
        result.backend = std::string(audio.BackendName());
        // What started playing, read from the service's history often enough that none is missed.
        for (int frame = 0; frame < static_cast<int>(kSeconds * 60) && !engine.QuitRequested(); ++frame) {
            engine.Step();
            if (frame % 30 != 29) continue;
            for (const Audio::PlayRecord& played : audio.History()) {
                if (played.unscaledTime <= engine.GetTime().UnscaledTime() - 0.5) continue;
                const std::string& name = played.clip->Name();
                result.menuBeds += name == "music_menu";
                result.gameBeds += name == "music_game";
                result.startStingers += name == "sting_start";
                result.voices += played.group == audio.Mixer().FindGroup("Voices");
            }
        }
        result.errors = logs.Count(platform::log::Level::Error);
        // The engine closes the device as it goes, and the driver's file with it.
    }
    platform::storage::PlayerPrefs::Reset();
    platform::storage::DataFolder::SetPath({});
    Level::RunPlayerDataHost::SetSelfPlaying(false);
    Corvane::InjectionFramework::ProjectContext::SetTemplateInstantiator({});
    Boot::BootFailure::Reset();
    MetaServices::Reset();

    // The device's own format: 16-bit samples in the machine's byte order.
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
    result.secondDb = SecondsDb(samples);
    for (int16_t s : samples) {
        result.peak = std::max(result.peak, std::abs(static_cast<double>(s)) / 32768.0);
        if (s >= 32767 || s <= -32767) ++result.clipped;
    }
    return result;
}

std::string Describe(const Recording& r) {
    std::string out = r.backend + ", per-second RMS dBFS:";
    for (double db : r.secondDb)
        out += " " + std::to_string(static_cast<int>(std::lround(db)));
    return out;
}

TEST(GameSoundTest, SelfPlayIsHeardWithMusicAndEffectsEachOnItsOwnSwitch) {
    // The music alone (the sound switch off) carries on from the first bed to the end: the menu
    // bed, then at the tap the game bed under the start stinger.
    const Recording music = Record(0, std::nullopt);
    ASSERT_EQ(music.backend, "sdl2_mixer:disk") << "SDL's disk driver did not open";
    // As long as the game ran (paced by its clock), give or take a device buffer.
    EXPECT_NEAR(static_cast<double>(music.secondDb.size()), kSeconds, 1.0);
    EXPECT_GE(music.Continuity(), 0.9) << Describe(music);
    EXPECT_GT(music.LoudestDb(), -35) << Describe(music);
    EXPECT_GE(music.menuBeds, 1);
    EXPECT_GE(music.gameBeds, 1) << "the tap did not start the game music";
    EXPECT_GE(music.startStingers, 1);
    EXPECT_EQ(music.clipped, 0u) << "the mix clips";
    EXPECT_EQ(music.errors, 0);

    // The music off, what is heard is the effects: the units' steps, blows and cries.
    const Recording effects = Record(std::nullopt, 0);
    EXPECT_GE(effects.SoundingSeconds(), 3) << Describe(effects);
    EXPECT_GT(effects.LoudestDb(), -40) << Describe(effects);
    EXPECT_GT(effects.voices, 0) << "no unit made a sound";
    EXPECT_EQ(effects.clipped, 0u) << "the mix clips";

    // Both off: nothing at all, though the game plays on just the same.
    const Recording none = Record(0, 0);
    EXPECT_EQ(none.peak, 0) << Describe(none);
    EXPECT_NEAR(static_cast<double>(none.secondDb.size()), kSeconds, 1.0);

    std::printf("music:   %s\neffects: %s\n", Describe(music).c_str(), Describe(effects).c_str());
}

// The win stinger comes with the final zone's drawbridge: conquest lowers it, its lowering
// sound plays (with the sound switch on) and the win music follows on the menu loop's boundary.
TEST(GameSoundTest, AConqueredFinalZoneLowersItsBridgeToTheWinMusic) {
    for (const bool soundOn : {true, false}) {
        testing_support::TempDir dir;
        platform::storage::DataFolder::SetPath(dir.Path());
        platform::storage::PlayerPrefs::Reset();
        platform::storage::PlayerPrefs::SetInt("sound_On", soundOn ? 1 : 0);
        {
            platform::Engine engine(std::make_unique<platform::VirtualClock>(1.0 / 60.0));
            engine.App().headless = true;
            app::RegisterGameTypes(platform::resources::ComponentRegistry::Instance());
            Crowd::WireZoneWorldToLevelRun(Crowd::ZoneWorld::Current());
            auto& resources = engine.Service<platform::resources::Resources>();
            ASSERT_NE(resources.Instantiate("Audio/SoundManager"), nullptr);
            platform::Object* zone =
                resources.Instantiate("Level/Sections/Zoning/Basic/FinalBattleZoneNoMulti");
            ASSERT_NE(zone, nullptr);
            engine.Step();
            SoundManager* sound = SoundManager::Instance();
            ASSERT_NE(sound, nullptr);
            sound->PlayGameMusic(); // the level is on: on a boundary, the game bed starts at once
            engine.StepFrames(60);

            zone->GetComponent<Crowd::BattleZone>()->OnConquered().Raise();
            Audio& audio = engine.Service<Audio>();
            EXPECT_EQ(audio.PlayCount("bridge"), soundOn ? 1 : 0);
            EXPECT_EQ(sound->state, MusicState::menu);
            engine.StepFrames(4 * 60); // the next half-loop boundary of the menu loop
            EXPECT_EQ(audio.PlayCount("sting_win"), 1);
            EXPECT_EQ(sound->musicSource->Clip(), sound->menuLoop);
        }
        platform::storage::PlayerPrefs::Reset();
        platform::storage::DataFolder::SetPath({});
    }
}

} // namespace
