/*
 * Runs units through the SoundManager's small pool of voices and checks who gets one, who stays
 * silent and when a voice is free again. A unit is linked to a voice by its first sound and keeps
 * it until it is released, dies or everything is reset; the free and used lists have to agree with
 * those links. Only two voices exist here, so three units are enough to run out. The later tests
 * call the single sound components directly: charge clips, random clips and the chromatic scale on
 * the spawn event.
 */
#include "platform/core/Object.h"
#include "shell/feedback/AudioManagerOld.h"
#include "shell/feedback/GuySoundScript.h"
#include "shell/feedback/RandomSoundScript.h"
#include "shell/feedback/SoundManager.h"
#include "tests/shell/feedback/FeedbackTestSupport.h"

using platform::audio::AudioSource;

namespace {

// Adds nothing to VoicedUnit; it only makes a concrete component that can be put on an object.
class Unit final : public VoicedUnit {};

class VoicesTest : public feedback_test::AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        sound = Create("SoundManager")->AddComponent<SoundManager>();
        for (int i = 0; i < 2; ++i)
            voices.push_back(MakeVoice("Voice" + std::to_string(i)));
        // The list has the same order as `voices`, so voices[0] is the first one handed out. It
        // must be filled before Reset(), which builds the free list from it.
        for (GuySoundScript* v : voices)
            sound->guySounds.emplace_back(v);
        sound->stepClips = {Clip("step", 0.1f)};
        sound->weaponClips = {Clip("weapon", 0.1f)};
        sound->pushedClips = {Clip("pushed", 0.5f)};
        sound->deadClips = {Clip("dead", 0.5f)};
        sound->bounceClips = {Clip("bounce", 0.1f)};
        sound->growClips = {Clip("grow", 0.1f)};
        sound->winClips = {Clip("cheer", 0.5f)};
        sound->waterClips = {Clip("splash", 0.1f)};
        sound->Reset(); // the mixer has no snapshots here: that error is logged and ignored
    }

    // Every kind of sound gets an AudioSource of its own, so a test can tell from IsPlaying()
    // which kind was played and on which voice.
    GuySoundScript* MakeVoice(const std::string& name) {
        platform::Object* object = Create(name.c_str());
        auto* voice = object->AddComponent<GuySoundScript>();
        auto source = [&] { return platform::Handle<AudioSource>(object->AddComponent<AudioSource>()); };
        voice->stepLSource = source();
        voice->stepRSource = source();
        voice->weaponSource = source();
        voice->voiceSource = source();
        voice->bounceSource = source();
        voice->growSource = source();
        return voice;
    }
    Unit* MakeUnit() { return Create("Unit")->AddComponent<Unit>(); }
    int Plays(std::string_view clip) const { return audio->PlayCount(clip); }

    SoundManager* sound = nullptr;
    std::vector<GuySoundScript*> voices;
    Qor::Event<> onSpawn; // outlives the engine, as the spawners' static event does
};

TEST_F(VoicesTest, FootstepsAlternateStartingLeftAndTheVoiceFollowsTheUnit) {
    Unit* unit = MakeUnit();
    unit->GetTransform().SetPosition({3, 4, 0});
    GuySoundScript* voice = sound->GetGuy(*unit);
    ASSERT_NE(voice, nullptr);
    std::vector<bool> leftFeet;
    for (int i = 0; i < 3; ++i) {
        sound->Step(*unit);
        leftFeet.push_back(voice->stepLSource->IsPlaying() && !voice->stepRSource->IsPlaying());
        // Both feet are silenced after each step, or the last foot would still count as playing at
        // the next reading.
        voice->stepLSource->Stop();
        voice->stepRSource->Stop();
    }
    EXPECT_EQ(leftFeet, (std::vector<bool>{true, false, true}));
    // The voice sits 1 in front of the unit on z. Linking already places it there; after a later
    // move it takes a frame to catch up.
    EXPECT_EQ(voice->GetTransform().Position(), (platform::Vec3{3, 4, -1}));
    unit->GetTransform().SetPosition({5, 0, 0});
    Step();
    EXPECT_EQ(voice->GetTransform().Position(), (platform::Vec3{5, 0, -1}));
}

TEST_F(VoicesTest, MoreUnitsThanVoices) {
    Unit* a = MakeUnit();
    Unit* b = MakeUnit();
    Unit* c = MakeUnit();
    sound->Step(*a);
    sound->Step(*b);
    EXPECT_TRUE(sound->freeGuySounds.empty());
    EXPECT_EQ(sound->usedGuySounds.size(), 2u);

    // The voiceless unit: silent for its own sounds...
    sound->Step(*c);
    sound->Pushed(*c);
    sound->Bounce(*c, 0.5f);
    sound->Splash(*c);
    // Both steps belong to the first two units. The third added none, and its other requests left
    // it without a voice as well.
    EXPECT_EQ(Plays("step"), 2);
    EXPECT_EQ(Plays("pushed") + Plays("bounce") + Plays("splash"), 0);
    EXPECT_FALSE(c->guySound);

    // ...but attacks borrow voices in rotation.
    sound->Attack(*c);
    // The borrowed voice is chosen by a running counter: 1 mod 2 gives voice 1, then 2 mod 2 gives
    // voice 0. The counter itself is not wrapped and ends at 2.
    EXPECT_TRUE(voices[1]->weaponSource->IsPlaying());
    EXPECT_FALSE(voices[0]->weaponSource->IsPlaying());
    sound->Attack(*c);
    EXPECT_TRUE(voices[0]->weaponSource->IsPlaying());
    EXPECT_EQ(sound->overrideIndex, 2);
}

TEST_F(VoicesTest, DeathFreesTheVoiceThenBorrowsTheFirstFree) {
    Unit* a = MakeUnit();
    Unit* b = MakeUnit();
    sound->Step(*a); // voice 0
    sound->Step(*b); // voice 1
    // Leaves voice 0 as the only free one, so the voice that dies and the voice that is borrowed
    // can be told apart.
    sound->ResetGuy(*a);
    ASSERT_EQ(sound->freeGuySounds.size(), 1u);

    sound->Dead(*b); // frees voice 1, then takes the first free: voice 0
    EXPECT_EQ(b->guySound.Get(), voices[0]);
    EXPECT_TRUE(voices[0]->voiceSource->IsPlaying());
    EXPECT_EQ(Plays("dead"), 1);
    // Freeing voice 1 puts it behind voice 0 in the free list, and taking the first leaves voice 1
    // alone there.
    EXPECT_EQ(sound->freeGuySounds.size(), 1u);
    EXPECT_EQ(sound->freeGuySounds[0].Get(), voices[1]);
}

TEST_F(VoicesTest, SoundOffSilencesVoicesButDeathStillFreesTheVoice) {
    Unit* a = MakeUnit();
    // Linked while sound is still on, so that the death below has a voice to give back.
    sound->GetGuy(*a);
    switches.sound = false;
    sound->Step(*a);
    sound->Attack(*a);
    sound->Win(*a);
    sound->Dead(*a);
    EXPECT_TRUE(audio->History().empty());
    EXPECT_FALSE(a->guySound);
    // With sound off, death releases the voice but borrows none for the cry, so both are free
    // again.
    EXPECT_EQ(sound->freeGuySounds.size(), 2u);
}

TEST_F(VoicesTest, WinLendsAVoiceWithoutSharingIt) {
    Unit* winner = MakeUnit();
    Unit* other = MakeUnit();
    sound->Win(*winner); // the first idle voice: voice 0, which was free
    // Winning links the voice to the unit and takes it off the free list, in the same way as an
    // ordinary request.
    EXPECT_EQ(winner->guySound.Get(), voices[0]);
    EXPECT_EQ(Plays("cheer"), 1);

    // Voice 0 is no longer free: the next unit gets voice 1, not the winner's.
    EXPECT_EQ(sound->GetGuy(*other), voices[1]);
    sound->ResetGuy(*winner);
    sound->ResetGuy(*other);
    // A voice listed twice would make this 3, and two units could then be given the same one.
    EXPECT_EQ(sound->freeGuySounds.size(), 2u);
    EXPECT_TRUE(sound->usedGuySounds.empty());
}

TEST_F(VoicesTest, GrowUsesTheFirstQuietBounceSourceAndLinksNothing) {
    Unit* unit = MakeUnit();
    voices[0]->bounceSource->SetClip(Clip("busy", 5));
    // Grow() judges a voice by its bounce source but plays on its grow source. Keeping voice 0's
    // bounce busy for 5 s moves the choice to voice 1.
    voices[0]->bounceSource->Play();
    sound->Grow(*unit);
    EXPECT_TRUE(voices[1]->growSource->IsPlaying());
    EXPECT_FALSE(unit->guySound);
}

TEST_F(VoicesTest, ResetFreesEveryVoiceInListOrder) {
    Unit* a = MakeUnit();
    Unit* b = MakeUnit();
    // The second unit steps first and so gets voice 0, which keeps the order of the units from
    // matching that of the voices.
    sound->Step(*b);
    sound->Step(*a);
    voices[0]->voiceSource->SetLoop(true);
    sound->Reset();
    EXPECT_FALSE(a->guySound);
    EXPECT_FALSE(b->guySound);
    // A loop left on by earlier use is cleared as well, or the next one-shot on this voice would
    // go on without end.
    EXPECT_FALSE(voices[0]->voiceSource->Loop());
    ASSERT_EQ(sound->freeGuySounds.size(), 2u);
    EXPECT_EQ(sound->freeGuySounds[0].Get(), voices[0]);
    EXPECT_TRUE(sound->usedGuySounds.empty());
}

// Lists that "draw until different" used to spin on: one clip, or the same clip twice.
TEST_F(VoicesTest, ChargeAndRandomSoundSettleWhenThereIsNoOtherClip) {
    auto only = Clip("charge", 0.1f);
    GuySoundScript* voice = voices[0];
    // The source already holds the one clip there is, so no draw can give a different one and
    // Charge() has to settle for the same.
    voice->voiceSource->SetClip(only);
    for (const auto& list : {std::vector{only}, std::vector{only, only}}) {
        voice->chargeClips = list;
        voice->Charge();
        EXPECT_TRUE(voice->voiceSource->IsPlaying());
        // Charge() does nothing while the voice is busy, so it must be silent before the next list
        // is tried.
        voice->voiceSource->Stop();
    }
    EXPECT_EQ(Plays("charge"), 2);

    // The component wakes before it has a source or clips, so nothing plays on enable and the one
    // new play below comes from Play().
    auto* random = Create("Button")->AddComponent<RandomSoundScript>();
    random->audioSource = voice->voiceSource;
    random->audioClips = {only, only, nullptr};
    random->Play();
    // The null entry differs from the current clip but must not be chosen: the count would then
    // stay at 2.
    EXPECT_EQ(Plays("charge"), 3);
}

TEST_F(VoicesTest, ChargeAndRandomSoundNeverRepeatWhenTheyCanChoose) {
    auto first = Clip("first", 0.1f), second = Clip("second", 0.1f);
    GuySoundScript* voice = voices[0];
    voice->chargeClips = {first, second};
    auto* random = Create("Button")->AddComponent<RandomSoundScript>();
    random->audioSource = voices[1]->voiceSource;
    random->audioClips = {first, second};
    // With two clips, avoiding the last one means strict alternation, so ten rounds would very
    // likely catch a plain random draw.
    for (int i = 0; i < 10; ++i) {
        auto before = voice->voiceSource->Clip();
        voice->Charge();
        EXPECT_NE(voice->voiceSource->Clip(), before);
        voice->voiceSource->Stop();
        auto lastRandom = random->audioSource->Clip();
        // Unlike Charge(), this one is not held back by a source that is still playing; no time
        // passes between the rounds and nothing stops it.
        random->Play();
        EXPECT_NE(random->audioSource->Clip(), lastRandom);
    }
    // Busy voice: charge waits.
    voice->voiceSource->Play();
    auto playing = voice->voiceSource->Clip();
    voice->Charge();
    EXPECT_EQ(voice->voiceSource->Clip(), playing);
}

TEST_F(VoicesTest, RandomSoundNeedsASettingsViewAndSoundOn) {
    struct Case {
        bool view, sound;
        int plays;
    };
    for (const Case c : {Case{true, true, 1}, Case{false, true, 0}, Case{true, false, 0}}) {
        switches.settingsView = c.view;
        switches.sound = c.sound;
        const int before = Plays("tick");
        platform::Object* object = Create("Button");
        // Kept inactive until the source and the clips are set, because the sound is played at the
        // moment the object is switched on.
        object->SetActive(false);
        auto* random = object->AddComponent<RandomSoundScript>();
        random->audioSource = object->AddComponent<AudioSource>();
        random->audioClips = {Clip("tick", 0.1f)};
        object->SetActive(true); // plays on enable
        EXPECT_EQ(Plays("tick") - before, c.plays) << "view " << c.view << ", sound " << c.sound;
    }
}

TEST_F(VoicesTest, ChromaticScaleClimbsFallsBackAndWraps) {
    platform::Object* object = Create("Scale");
    auto* scale = object->AddComponent<AudioManagerOld>();
    scale->_audio = object->AddComponent<AudioSource>();
    scale->_blockDestroyed = Clip("note", 0.05f);
    scale->_minTimeBetweenSounds = 0.1f;
    scale->_chromaticScaleDecayTime = 1;
    scale->Subscribe(onSpawn);
    scale->Subscribe(onSpawn); // once, however often subscribed

    // Beyond the 0.1 s spacing but under the 1 s decay time, so the first note is allowed and
    // nothing is taken off.
    StepSeconds(0.5);
    onSpawn.Raise();
    EXPECT_EQ(scale->_blockSemitone, 1);
    onSpawn.Raise(); // too soon: silent
    EXPECT_EQ(Plays("note"), 1);
    for (int i = 0; i < 3; ++i) {
        StepSeconds(0.2);
        onSpawn.Raise();
    }
    EXPECT_EQ(scale->_blockSemitone, 4);
    // The semitone goes up before the pitch is set, so the fourth note plays at four semitones,
    // about 1.26 times the base pitch.
    EXPECT_NEAR(scale->_audio->Pitch(), std::pow(1.05946f, 4.0f), 1e-4);

    StepSeconds(2.5); // +1, then -2 for two whole decay times
    onSpawn.Raise();
    EXPECT_EQ(scale->_blockSemitone, 3);
    // 3 + 1 - 10 would be -6, which is replaced by 0; the note still plays.
    StepSeconds(10); // would fall below 0: back to the bottom
    onSpawn.Raise();
    EXPECT_EQ(scale->_blockSemitone, 0);

    scale->_blockSemitone = 48;
    // Less than one decay time, so nothing is taken off and the step goes from 48 to 49.
    StepSeconds(0.2);
    onSpawn.Raise(); // 49 is past the top
    EXPECT_EQ(scale->_blockSemitone, 0);
    // One first note, three climbing, then one each for the fall, the bottom and the wrap. The
    // raise that came too soon is not among them.
    EXPECT_EQ(Plays("note"), 7);
}

} // namespace
