/*
 * Maps a sound name to a shared clip and builds the effects by layering tones, noise and mallet
 * notes on a Track. Make looks up the length first, so an unknown name stops there; it then
 * searches a mutex-guarded list kept for the whole process and registers a deferred clip on a
 * miss. When the samples are wanted, the clip's callback asks KindOf for the route: effects go
 * through MakeEffect, which picks a recipe by name and ends in Track::Finish, while stingers and
 * beds go to music::Make. A new effect needs both an entry in kEffects and a matching branch in
 * MakeEffect.
 */
#include "platform/audio/Synth.h"

#include "platform/audio/SynthKit.h"
#include "platform/audio/SynthMusic.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <string>
#include <vector>

namespace platform::audio::synth {
namespace {

using kit::NoiseSpec;
using kit::NoteHz;
using kit::ToneSpec;
using kit::Track;
using kit::Wave;

// The length sets the size of the Track an effect is drawn on, so it has to cover the recipe's
// layers and the ringing that should be heard.
struct Effect {
    std::string_view name;
    float seconds;
};
// The array size must follow the list: too small does not compile, too large leaves entries with
// an empty name and a length of 0.
constexpr std::array<Effect, 37> kEffects = {{
    {"click", 0.04f},  {"coin", 0.6f},       {"hit", 0.22f},    {"pop", 0.25f},    {"whoosh", 0.45f},
    {"win", 0.9f},     {"lose", 0.9f},       {"step1", 0.09f},  {"step2", 0.09f},  {"step3", 0.09f},
    {"sword1", 0.3f},  {"sword2", 0.3f},     {"sword3", 0.3f},  {"oof1", 0.18f},   {"oof2", 0.18f},
    {"poof1", 0.32f},  {"poof2", 0.32f},     {"poof3", 0.32f},  {"boing1", 0.32f}, {"boing2", 0.32f},
    {"grow1", 0.45f},  {"grow2", 0.45f},     {"cheer1", 0.36f}, {"cheer2", 0.36f}, {"splash1", 0.5f},
    {"splash2", 0.5f}, {"charge1", 0.4f},    {"charge2", 0.4f}, {"note", 0.45f},   {"bridge", 1.4f},
    {"chest", 1.0f},   {"multiplier", 0.5f}, {"rumble", 1.2f},  {"crackle", 1.4f}, {"gust", 1.4f},
    {"rain", 1.4f},    {"zap", 0.5f},
}};

std::vector<std::string_view> AllNames() {
    std::vector<std::string_view> names;
    for (const Effect& e : kEffects)
        names.push_back(e.name);
    // Both functions must return the same type, since the braces form one list with a single
    // element type.
    for (auto list : {music::StingerNames(), music::BedNames()})
        names.insert(names.end(), list.begin(), list.end());
    return names;
}

// Effects are searched first, so an effect would hide a stinger or bed of the same name. Make
// takes a result of 0 or less to mean that there is no such sound.
float Seconds(std::string_view name) {
    for (const Effect& e : kEffects)
        if (e.name == name) return e.seconds;
    return music::Seconds(name);
}

// A variant's number, 1 for names without one.
int Variant(std::string_view name) {
    // Only the last character counts: "step3" gives 3, "coin" gives 1, and a trailing 0 also gives
    // 1.
    const char last = name.empty() ? '1' : name.back();
    return last >= '1' && last <= '9' ? last - '0' : 1;
}

// Higher variants are brighter and higher: v = 1 starts the thump at 104 Hz with a noise cutoff of
// 0.08, v = 3 at 132 Hz with 0.12. The seed moves with v too, so the scuffs differ in grain as
// well as in tone.
std::vector<float> Step(Track t, int v) {
    const float f = static_cast<float>(v);
    t.Noise(0, 0.06f,
            {.cutoff0 = 0.06f + 0.02f * f,
             .cutoff1 = 0.03f,
             .gain = 0.9f,
             .attack = 0.002f,
             .decay = 55,
             .seed = static_cast<uint32_t>(10 + v)});
    t.Tone(0, 0.08f, {.hz0 = 90 + 14 * f, .hz1 = 60, .gain = 0.5f, .attack = 0.002f, .decay = 45});
    return t.Finish(0.35f);
}

// A short metallic clink: high inharmonic partials over a scrape.
std::vector<float> Sword(Track t, int v) {
    // Variants 1 to 3 give 1820, 2140 and 2460 Hz. At 44.1 kHz the third loses the bell's top
    // partial, because 2460 * 8.93 is about 21970 Hz and Mallet skips anything from 19845 Hz up.
    const float hz = 1500 + 320 * static_cast<float>(v);
    t.Noise(0, 0.02f,
            {.cutoff0 = 0.7f,
             .cutoff1 = 0.7f,
             .gain = 0.5f,
             .attack = 0.0005f,
             .decay = 120,
             .highpass = true,
             .seed = static_cast<uint32_t>(20 + v)});
    t.Mallet(0.002f, hz, 0.28f, 0.45f, true);
    // Sits between the bell's partials at 1 and 2.76 times the pitch and sags slightly, which
    // roughens the ring.
    t.Tone(0.002f, 0.12f,
           {.hz0 = hz * 1.41f, .hz1 = hz * 1.38f, .gain = 0.15f, .attack = 0.001f, .decay = 30});
    return t.Finish(0.55f);
}

// A cartoon grunt: a falling hum with a nasal overtone.
std::vector<float> Oof(Track t, int v) {
    // Variant 1 falls from 300 to 192 Hz; any other number takes the lower voice, from 255 to
    // about 163 Hz.
    const float hz = v == 1 ? 300.0f : 255.0f;
    t.Tone(0, 0.17f,
           {.hz0 = hz,
            .hz1 = hz * 0.64f,
            .wave = Wave::Triangle,
            .gain = 0.6f,
            .attack = 0.01f,
            .decay = 9,
            .lowpass = 0.25f});
    // The overtone falls a little less than the hum, from 2.5 to about 2.66 times its pitch, and
    // ends 30 ms sooner, so the two are heard as a changing vowel rather than one fixed timbre.
    t.Tone(0, 0.14f,
           {.hz0 = hz * 2.5f,
            .hz1 = hz * 1.7f,
            .wave = Wave::Saw,
            .gain = 0.12f,
            .attack = 0.01f,
            .decay = 14,
            .lowpass = 0.15f});
    return t.Finish(0.55f);
}

// A squeak falling away with a puff: a unit is out.
std::vector<float> Poof(Track t, int v) {
    constexpr std::array<float, 3> kFrom = {1100, 1250, 950};
    // Variant can return up to 9, so the clamp keeps the index inside the three pitches.
    const float from = kFrom[static_cast<size_t>(std::clamp(v, 1, 3) - 1)];
    t.Tone(0, 0.3f,
           {.hz0 = from,
            .hz1 = from / 3,
            .gain = 0.5f,
            .attack = 0.005f,
            .decay = 6,
            .vibratoHz = 14,
            .vibratoDepth = 0.5f});
    t.Noise(0, 0.14f,
            {.cutoff0 = 0.25f,
             .cutoff1 = 0.05f,
             .gain = 0.5f,
             .attack = 0.003f,
             .decay = 18,
             .seed = static_cast<uint32_t>(30 + v)});
    return t.Finish(0.6f);
}

// The pitch rises by more than an octave, 180 to 414 Hz for variant 1, while a 16 Hz vibrato
// swings it 1.2 semitones either way; that wobble is the spring. The quiet triangle starts an
// octave higher and has no vibrato.
std::vector<float> Boing(Track t, int v) {
    const float hz = v == 1 ? 180.0f : 220.0f;
    t.Tone(0, 0.3f,
           {.hz0 = hz,
            .hz1 = hz * 2.3f,
            .gain = 0.6f,
            .attack = 0.003f,
            .decay = 7,
            .vibratoHz = 16,
            .vibratoDepth = 1.2f});
    t.Tone(0, 0.2f,
           {.hz0 = hz * 2,
            .hz1 = hz * 4.6f,
            .wave = Wave::Triangle,
            .gain = 0.12f,
            .attack = 0.003f,
            .decay = 12});
    return t.Finish(0.5f);
}

// Two quick bell notes over a rising pop: the crowd grows.
std::vector<float> Grow(Track t, int v) {
    // The second bell is 7 semitones, a fifth, above the first: notes 88 and 95 for variant 1, 91
    // and 98 otherwise. It enters at 0.07 s while the first still rings and ends at 0.43 s, inside
    // the 0.45 s clip.
    const int base = v == 1 ? 88 : 91;
    t.Tone(0, 0.08f, {.hz0 = 500, .hz1 = 1400, .gain = 0.35f, .attack = 0.002f, .decay = 20});
    t.Mallet(0.01f, NoteHz(base), 0.3f, 0.4f, true);
    t.Mallet(0.07f, NoteHz(base + 7), 0.36f, 0.35f, true);
    return t.Finish(0.55f);
}

// A rising happy "yay".
std::vector<float> Cheer(Track t, int v) {
    const float hz = v == 1 ? 520.0f : 600.0f;
    t.Tone(0, 0.34f,
           {.hz0 = hz,
            .hz1 = hz * 1.55f,
            .wave = Wave::Triangle,
            .gain = 0.6f,
            .attack = 0.02f,
            .decay = 4,
            .vibratoHz = 7,
            .vibratoDepth = 0.3f,
            .lowpass = 0.35f});
    // The same glide as the triangle but over 0.3 s instead of 0.34 s, so the buzz reaches the top
    // pitch slightly earlier. Its low filter setting takes the edge off the saw.
    t.Tone(0, 0.3f,
           {.hz0 = hz,
            .hz1 = hz * 1.55f,
            .wave = Wave::Saw,
            .gain = 0.15f,
            .attack = 0.02f,
            .decay = 5,
            .vibratoHz = 7,
            .vibratoDepth = 0.3f,
            .lowpass = 0.1f});
    return t.Finish(0.55f);
}

// A splash of falling noise and a few bubbles.
std::vector<float> Splash(Track t, int v) {
    t.Noise(0, 0.45f,
            {.cutoff0 = 0.3f,
             .cutoff1 = 0.04f,
             .gain = 0.9f,
             .attack = 0.003f,
             .decay = 7,
             .seed = static_cast<uint32_t>(40 + v)});
    // Both ends of a bubble's glide scale with its start time, so later bubbles sound higher: in
    // variant 1 the first starts at about 518 Hz and the last at about 610 Hz.
    const float shift = v == 1 ? 1.0f : 1.2f;
    for (float at : {0.08f, 0.17f, 0.27f})
        t.Tone(at, 0.05f,
               {.hz0 = 480 * shift * (1 + at),
                .hz1 = 1150 * shift * (1 + at),
                .gain = 0.25f,
                .attack = 0.003f,
                .decay = 25});
    return t.Finish(0.6f);
}

// A battle cry: a rising buzzing "hyah!".
std::vector<float> Charge(Track t, int v) {
    // The voice climbs a fifth, 220 to 330 Hz for variant 1, with a triangle an octave above it.
    // Both layers share the vibrato rate and depth, so they waver together.
    const float hz = v == 1 ? 220.0f : 250.0f;
    t.Tone(0, 0.38f,
           {.hz0 = hz,
            .hz1 = hz * 1.5f,
            .wave = Wave::Saw,
            .gain = 0.6f,
            .attack = 0.02f,
            .decay = 3,
            .vibratoHz = 6,
            .vibratoDepth = 0.4f,
            .lowpass = 0.12f});
    t.Tone(0, 0.36f,
           {.hz0 = hz * 2,
            .hz1 = hz * 3,
            .wave = Wave::Triangle,
            .gain = 0.2f,
            .attack = 0.02f,
            .decay = 4,
            .vibratoHz = 6,
            .vibratoDepth = 0.4f});
    return t.Finish(0.55f);
}

// Takes the Track by value and moves it into the recipe, which empties it through Finish. The
// families are matched by prefix before the exact names, so a new name starting with, say, "step"
// would land in Step and never reach a branch of its own further down.
std::vector<float> MakeEffect(std::string_view name, Track t) {
    const int v = Variant(name);
    if (name.starts_with("step")) return Step(std::move(t), v);
    if (name.starts_with("sword")) return Sword(std::move(t), v);
    if (name.starts_with("oof")) return Oof(std::move(t), v);
    if (name.starts_with("poof")) return Poof(std::move(t), v);
    if (name.starts_with("boing")) return Boing(std::move(t), v);
    if (name.starts_with("grow")) return Grow(std::move(t), v);
    if (name.starts_with("cheer")) return Cheer(std::move(t), v);
    if (name.starts_with("splash")) return Splash(std::move(t), v);
    if (name.starts_with("charge")) return Charge(std::move(t), v);
    if (name == "click") {
        // The decay of 110 per second brings the tone down to about 2 percent by 35 ms, so it is
        // heard as a tick and not as a note.
        t.Tone(0, 0.035f, {.hz0 = 2200, .hz1 = 1700, .gain = 0.7f, .attack = 0.001f, .decay = 110});
        t.Noise(0, 0.01f,
                {.cutoff0 = 0.6f, .cutoff1 = 0.3f, .gain = 0.2f, .attack = 0.0005f, .decay = 0, .seed = 7});
        return t.Finish(0.6f);
    }
    if (name == "coin") { // two chiming notes, the second higher and longer
        // Notes 83 and 88 are 5 semitones apart, a fourth. The second ends at 0.57 s, just inside
        // the 0.6 s clip.
        t.Mallet(0, NoteHz(83), 0.2f, 0.5f, true);
        t.Mallet(0.07f, NoteHz(88), 0.5f, 0.6f, true);
        return t.Finish(0.7f);
    }
    if (name == "hit") {
        // The drop from 170 to 55 Hz gives the weight of the blow, and the noise burst, darkening
        // as it fades, gives the contact.
        t.Tone(0, 0.2f, {.hz0 = 170, .hz1 = 55, .gain = 0.9f, .attack = 0.001f, .decay = 16});
        t.Noise(0, 0.1f,
                {.cutoff0 = 0.5f, .cutoff1 = 0.08f, .gain = 0.6f, .attack = 0.001f, .decay = 25, .seed = 11});
        return t.Finish(0.8f);
    }
    if (name == "pop") {
        t.Tone(0, 0.09f, {.hz0 = 380, .hz1 = 950, .gain = 0.8f, .attack = 0.002f, .decay = 25});
        t.Mallet(0.03f, NoteHz(93), 0.2f, 0.2f, true);
        return t.Finish(0.7f);
    }
    if (name == "whoosh") {
        // With a decay of 0 only the attack shapes the level: the noise swells for 0.25 s and then
        // holds until the closing fade, while the rising cutoff opens it up. A gain above 1 does
        // no harm, as Finish rescales the peak; gains matter only relative to the other layers of
        // the same sound.
        t.Noise(0, 0.45f,
                {.cutoff0 = 0.02f, .cutoff1 = 0.35f, .gain = 1.2f, .attack = 0.25f, .decay = 0, .seed = 23});
        return t.Finish(0.6f);
    }
    if (name == "win") { // a short bright "done": three quick notes to a ringing top
        // A major chord climbing to its octave, in steps of 4, 3 and 5 semitones. The first three
        // are short marimba notes and only the last is a bell.
        const int notes[] = {84, 88, 91, 96};
        for (int i = 0; i < 4; ++i)
            t.Mallet(0.07f * static_cast<float>(i), NoteHz(notes[i]), i == 3 ? 0.8f : 0.25f, 0.4f, i == 3);
        return t.Finish(0.7f);
    }
    if (name == "lose") {
        // The second note is 4 semitones lower, longer, and sags by another 4 percent, from about
        // 311 to 299 Hz.
        const int notes[] = {67, 63};
        for (int i = 0; i < 2; ++i)
            t.Tone(0.25f * static_cast<float>(i), i == 1 ? 0.6f : 0.24f,
                   {.hz0 = NoteHz(notes[i]),
                    .hz1 = NoteHz(notes[i]) * (i == 1 ? 0.96f : 1.0f),
                    .wave = Wave::Triangle,
                    .gain = 0.5f,
                    .attack = 0.01f,
                    .decay = 3});
        return t.Finish(0.6f);
    }
    if (name == "note") { // the pick-up note; its source pitches it up the scale
        // A marimba note with a faint bell an octave above it for sparkle.
        t.Mallet(0, NoteHz(72), 0.45f, 0.5f);
        t.Mallet(0, NoteHz(84), 0.3f, 0.12f, true);
        return t.Finish(0.5f);
    }
    if (name == "bridge") { // a wooden creak, a ratchet of chain and a thud
        t.Tone(0, 1.0f,
               {.hz0 = 70,
                .hz1 = 52,
                .wave = Wave::Saw,
                .gain = 0.35f,
                .attack = 0.05f,
                .decay = 0.5f,
                .vibratoHz = 3,
                .vibratoDepth = 0.5f,
                .lowpass = 0.05f});
        // Thirteen clicks 70 ms apart, the last at 0.84 s, so the ratchet stops shortly before the
        // thud. Each has its own seed, which keeps the clicks from being exact copies.
        for (int k = 0; k < 13; ++k)
            t.Noise(0.07f * static_cast<float>(k), 0.02f,
                    {.cutoff0 = 0.5f,
                     .cutoff1 = 0.5f,
                     .gain = 0.25f,
                     .attack = 0.0005f,
                     .decay = 150,
                     .highpass = true,
                     .seed = static_cast<uint32_t>(60 + k)});
        // Lands as the creak ends, at 1.0 s; the kick lasts 0.35 s and so fits the 1.4 s clip.
        t.Kick(1.0f, 0.8f);
        t.Noise(1.0f, 0.3f,
                {.cutoff0 = 0.2f, .cutoff1 = 0.03f, .gain = 0.4f, .attack = 0.002f, .decay = 12, .seed = 77});
        return t.Finish(0.7f);
    }
    if (name == "chest") { // a lid thump and a glittering run up
        t.Kick(0, 0.5f);
        const int notes[] = {79, 84, 88, 91, 96};
        // Notes start every 60 ms but last 0.6 s, so they pile up into a shimmer; the fifth starts
        // at 0.3 s and ends at 0.9 s.
        for (int i = 0; i < 5; ++i)
            t.Mallet(0.06f + 0.06f * static_cast<float>(i), NoteHz(notes[i]), 0.6f, 0.3f, true);
        return t.Finish(0.7f);
    }
    if (name == "rumble") { // a rolling boulder: a low grinding roar and the bumps of its turns
        t.Noise(0, 1.2f,
                {.cutoff0 = 0.015f, .cutoff1 = 0.02f, .gain = 1.0f, .attack = 0.04f, .decay = 0, .seed = 91});
        t.Tone(0, 1.2f, {.hz0 = 55, .hz1 = 47, .gain = 0.35f, .attack = 0.04f, .decay = 0.3f});
        // The bumps are 0.4 s apart in a 1.2 s clip, so copies played end to end would keep the
        // beat across the join.
        for (float at : {0.05f, 0.45f, 0.85f})
            t.Tone(at, 0.12f, {.hz0 = 90, .hz1 = 40, .gain = 0.5f, .attack = 0.004f, .decay = 25});
        return t.Finish(0.6f);
    }
    if (name == "crackle") { // a burning flame: a soft roar and the snaps of burning wood
        t.Noise(0, 1.4f,
                {.cutoff0 = 0.05f, .cutoff1 = 0.04f, .gain = 0.35f, .attack = 0.05f, .decay = 0, .seed = 93});
        // The k % 3 term makes the spacing uneven: two gaps of 111 ms, then one of 21 ms. The
        // loudness cycles over four values, so the pattern of timing and level repeats only after
        // 12 snaps, and the result is irregular yet the same on every run.
        for (int k = 0; k < 16; ++k)
            t.Noise(0.05f + 0.081f * static_cast<float>(k) + 0.03f * static_cast<float>(k % 3), 0.012f,
                    {.cutoff0 = 0.6f,
                     .cutoff1 = 0.4f,
                     .gain = 0.5f + 0.1f * static_cast<float>(k % 4),
                     .attack = 0.0005f,
                     .decay = 300,
                     .highpass = true,
                     .seed = static_cast<uint32_t>(100 + k)});
        return t.Finish(0.5f);
    }
    if (name == "gust") { // a gust of wind rising and falling away
        // The decay runs from the first sample, not from the end of the attack. The level
        // therefore peaks at 0.45 s at about 0.49 of the gain and has dropped to about 0.11 by the
        // end of the clip.
        t.Noise(
            0, 1.4f,
            {.cutoff0 = 0.02f, .cutoff1 = 0.12f, .gain = 1.2f, .attack = 0.45f, .decay = 1.6f, .seed = 95});
        t.Noise(0.1f, 1.2f,
                {.cutoff0 = 0.3f,
                 .cutoff1 = 0.5f,
                 .gain = 0.2f,
                 .attack = 0.4f,
                 .decay = 2,
                 .highpass = true,
                 .seed = 96});
        return t.Finish(0.6f);
    }
    if (name == "rain") { // a rain shower: a steady hiss and the patter of drops
        t.Noise(0, 1.4f,
                {.cutoff0 = 0.35f,
                 .cutoff1 = 0.35f,
                 .gain = 0.4f,
                 .attack = 0.05f,
                 .decay = 0,
                 .highpass = true,
                 .seed = 97});
        // A drop every 55 ms, the last starting at about 1.3 s. The start pitch cycles over 7
        // values and the end pitch over 5, a pair that repeats only after 35 drops, so no two of
        // the 24 are alike.
        for (int k = 0; k < 24; ++k)
            t.Tone(0.03f + 0.055f * static_cast<float>(k), 0.03f,
                   {.hz0 = 1800 + 130 * static_cast<float>(k % 7),
                    .hz1 = 2600 + 90 * static_cast<float>(k % 5),
                    .gain = 0.12f,
                    .attack = 0.001f,
                    .decay = 90});
        return t.Finish(0.45f);
    }
    if (name == "zap") { // a lightning strike: a crack and a falling buzz
        // With highpass set, the cutoff tells how much low sound is removed: sliding from 0.8 to
        // 0.2 lets more body through as the crack fades.
        t.Noise(0, 0.45f,
                {.cutoff0 = 0.8f,
                 .cutoff1 = 0.2f,
                 .gain = 1.0f,
                 .attack = 0.001f,
                 .decay = 12,
                 .highpass = true,
                 .seed = 99});
        t.Tone(0, 0.4f,
               {.hz0 = 1600,
                .hz1 = 120,
                .wave = Wave::Saw,
                .gain = 0.35f,
                .attack = 0.001f,
                .decay = 9,
                .lowpass = 0.3f});
        t.Tone(0.02f, 0.45f, {.hz0 = 70, .hz1 = 40, .gain = 0.6f, .attack = 0.003f, .decay = 7});
        return t.Finish(0.75f);
    }
    if (name == "multiplier") { // a crossed band: a short rising ding
        // Notes a fifth apart, 50 ms from each other; the second ends exactly with the 0.5 s clip.
        t.Mallet(0, NoteHz(84), 0.3f, 0.4f, true);
        t.Mallet(0.05f, NoteHz(91), 0.45f, 0.4f, true);
        return t.Finish(0.6f);
    }
    // Reached by a name that has a length but no recipe, which yields no samples although Make has
    // announced a frame count for it.
    return {};
}

} // namespace

// The list is built on the first call, which the language makes thread-safe for a local static,
// and is never changed, so the returned span stays valid until the program exits.
std::span<const std::string_view> BuiltinNames() {
    static const std::vector<std::string_view> names = AllNames();
    return names;
}

// Effect is also the answer for unknown names, so this cannot tell whether a sound exists; a null
// result from Make can.
Kind KindOf(std::string_view name) {
    for (std::string_view bed : music::BedNames())
        if (bed == name) return Kind::Music;
    for (std::string_view stinger : music::StingerNames())
        if (stinger == name) return Kind::Stinger;
    return Kind::Effect;
}

std::shared_ptr<const AudioClip> Make(std::string_view name, int sampleRate) {
    const float seconds = Seconds(name);
    // A name found nowhere arrives here with a length of 0 or less. The floor on the rate also
    // keeps the delay lines of Track::Room from shrinking to nothing.
    if (seconds <= 0 || sampleRate < 1000) return nullptr;
    // Every engine of the process shares one copy (clips are immutable), and the samples are made
    // when something first reads them: a run without a device never does.
    struct Made {
        // An owned copy, because the entry outlives the caller's view.
        std::string name;
        int rate;
        std::shared_ptr<const AudioClip> clip;
    };
    static std::mutex mutex;
    static std::vector<Made> made;
    // Held from the search to the insertion, so two threads asking for the same new sound get one
    // clip and not two. The callback below does not take this lock.
    std::lock_guard lock(mutex);
    // The rate is part of the key: the same name at 44100 and 48000 gives two entries. Entries are
    // never removed, so a clip lives as long as the process.
    for (const Made& m : made)
        if (m.name == name && m.rate == sampleRate) return m.clip;
    // The frame count comes from the same function that sizes a Track, so it is known before
    // anything is drawn and matches what an effect later returns. The callback captures its own
    // string, since the caller's view may be gone by the time it runs.
    auto clip =
        AudioClip::CreateDeferred(std::string(name), sampleRate, 1, Track::FramesFor(sampleRate, seconds),
                                  [key = std::string(name), sampleRate, seconds] {
                                      // KindOf's fallback to Effect does no harm here, because
                                      // Seconds has already refused unknown names.
                                      return KindOf(key) == Kind::Effect
                                                 ? MakeEffect(key, Track(sampleRate, seconds))
                                                 : music::Make(key, sampleRate);
                                  });
    made.push_back({std::string(name), sampleRate, clip});
    return clip;
}

} // namespace platform::audio::synth
