/*
 * Builds each piece of music as mono samples from note tables and fixed timings. Make takes the
 * length from Seconds, sizes a Track to it and moves that Track into one builder, whose notes all
 * add into the same buffer. Each builder then runs Room once over the notes and returns the result
 * of Finish. Times are seconds from the track's start, so the bar tables, the tunes and Seconds
 * have to agree. Seeds are fixed, so the same name and rate give the same samples.
 */
#include "platform/audio/SynthMusic.h"

#include "platform/audio/SynthKit.h"

#include <algorithm>
#include <array>

namespace platform::audio::synth::music {
namespace {

using kit::NoteHz;
using kit::Track;
using kit::Wave;

constexpr float kBeat = 0.5f; // 120 beats a minute
// Being listed here is what makes Make build a looping track. A new bed also needs a length in
// Seconds and a branch in Make.
constexpr std::array<std::string_view, 5> kBeds = {"music_menu", "music_game", "music_city",
                                                   "music_survival_menu", "music_survival_game"};
constexpr std::array<std::string_view, 3> kStingers = {"sting_start", "sting_win", "sting_lose"};
// With four beats to a bar these come to 8 and 16 seconds. The builders fill exactly that many
// bars, so changing one side alone leaves silence or wraps bars over each other.
constexpr float kMenuBars = 4, kBedBars = 8;

using Chord = std::array<int, 3>;
struct Bar {
    int root; // the bass note
    Chord chord;
};
// The beat counts from the start of the piece, not of the bar: beat 14 is the third beat of the
// fourth bar, 7 seconds in.
struct Note {
    float beat;
    int midi;
    float beats;
};

// A tune on a struck bar, held a little past its written length, with a soft square beneath
// it for body.
void Melody(Track& t, std::span<const Note> notes, float gain, bool bell) {
    for (const Note& n : notes) {
        // A one-beat note is written as 0.5 seconds and rings for 0.75. The floor serves the
        // shortest ones: a quarter-beat note would get only 0.19 seconds, so it rings for 0.35.
        const float at = n.beat * kBeat, length = std::max(0.35f, n.beats * kBeat * 1.5f);
        t.Mallet(at, NoteHz(n.midi), length, gain, bell);
        t.Tone(at, n.beats * kBeat,
               {.hz0 = NoteHz(n.midi),
                .hz1 = NoteHz(n.midi),
                .wave = Wave::Square,
                .gain = gain * 0.18f,
                .attack = 0.01f,
                .decay = 3,
                .lowpass = 0.08f});
    }
}

// Four bars: a soft pad, a plucked arpeggio in eighths and a slow bass.
std::vector<float> MenuBed(Track t, bool survival) {
    static constexpr std::array<Bar, 4> kMajor = {
        {{36, {60, 64, 67}}, {33, {57, 60, 64}}, {29, {53, 57, 60}}, {31, {55, 59, 62}}}};
    static constexpr std::array<Bar, 4> kMinor = {
        {{33, {57, 60, 64}}, {29, {53, 57, 60}}, {36, {55, 60, 64}}, {31, {55, 59, 62}}}};
    static constexpr std::array<int, 8> kArpeggio = {0, 1, 2, 3, 2, 1, 2, 1}; // 3: the root an octave up
    const auto& bars = survival ? kMinor : kMajor;
    // Each pluck and hat takes the next seed, 14 a bar, so the bed uses 101 to 156 or 501 to 556.
    // Adding a call inside the loop changes the noise of everything after it.
    uint32_t seed = survival ? 500 : 100;
    for (size_t bar = 0; bar < bars.size(); ++bar) {
        const float at = static_cast<float>(bar) * 4 * kBeat;
        const Bar& b = bars[bar];
        t.Pad(at, 4 * kBeat, b.chord, 0.22f);
        t.Pluck(at, NoteHz(b.root), 1.8f, 0.35f, 0.3f, ++seed);
        // The second bass note is a fifth up (36 becomes 43) on the third beat. In the last bar it
        // starts at 7 seconds and lasts to 8.2, so its tail wraps round to the start of the loop.
        t.Pluck(at + 2 * kBeat, NoteHz(b.root + 7), 1.2f, 0.25f, 0.3f, ++seed);
        for (size_t e = 0; e < kArpeggio.size(); ++e) {
            // Step 3 is built on the chord's first note, not on the bass: the minor bar over 36
            // has 55 there and so gives 67. The pluck below adds another octave to every step.
            const int note = kArpeggio[e] == 3 ? b.chord[0] + 12 : b.chord[static_cast<size_t>(kArpeggio[e])];
            const float when = at + static_cast<float>(e) * kBeat / 2;
            t.Pluck(when, NoteHz(note + 12), 0.9f, 0.16f, 0.6f, ++seed);
            if (e % 2 == 1) t.Hat(when, 0.035f, ++seed);
        }
        if (survival) {
            t.Kick(at, 0.25f);
            t.Kick(at + 2 * kBeat, 0.25f);
        }
    }
    // The room has to follow the last note, since it works on what the track already holds. Finish
    // then scales the whole, so the gains above count only against one another.
    t.Room(0.35f, 0.85f);
    return t.Finish(0.5f);
}

// Eight bars that drive: four-on-the-floor drums, a bouncing bass, chord stabs off the beat
// and a tune on top.
std::vector<float> GameBed(Track t, bool survival) {
    static constexpr std::array<Bar, 8> kMajor = {{{36, {60, 64, 67}},
                                                   {43, {59, 62, 67}},
                                                   {45, {57, 60, 64}},
                                                   {41, {57, 60, 65}},
                                                   {36, {60, 64, 67}},
                                                   {43, {59, 62, 67}},
                                                   {41, {57, 60, 65}},
                                                   {43, {59, 62, 67}}}};
    // The last bar lifts the top note of bar four's chord from 67 to 68, which turns E minor into
    // E major and leads back to the A minor of bar one.
    static constexpr std::array<Bar, 8> kMinor = {{{45, {57, 60, 64}},
                                                   {41, {57, 60, 65}},
                                                   {43, {59, 62, 67}},
                                                   {40, {59, 64, 67}},
                                                   {45, {57, 60, 64}},
                                                   {41, {57, 60, 65}},
                                                   {43, {59, 62, 67}},
                                                   {40, {59, 64, 68}}}};
    // The array size has to match the notes listed: spare entries would be zeros, which Melody
    // would strike as note 0 at beat 0. The tune ends at beat 32, with the eighth bar.
    static constexpr std::array<Note, 38> kMajorTune = {{
        {0, 76, 1},        {1, 79, 1},        {2, 81, 0.5f},       {2.5f, 79, 0.5f},  {3, 76, 1},
        {4, 74, 1.5f},     {5.5f, 71, 0.5f},  {6, 74, 1},          {7, 79, 1},        {8, 72, 1},
        {9, 76, 1},        {10, 81, 1},       {11, 79, 0.5f},      {11.5f, 76, 0.5f}, {12, 77, 1.5f},
        {13.5f, 76, 0.5f}, {14, 74, 1},       {15, 72, 1},         {16, 76, 0.5f},    {16.5f, 79, 0.5f},
        {17, 84, 1},       {18, 83, 0.5f},    {18.5f, 81, 0.5f},   {19, 79, 1},       {20, 74, 1},
        {21, 79, 1},       {22, 83, 1},       {23, 81, 1},         {24, 81, 1},       {25, 77, 1},
        {26, 72, 1},       {27, 77, 1},       {28, 79, 1.5f},      {29.5f, 74, 0.5f}, {30, 71, 1},
        {31, 74, 1},       {31.5f, 76, 0.5f}, {31.75f, 77, 0.25f},
    }};
    static constexpr std::array<Note, 35> kMinorTune = {{
        {0, 76, 1},    {1, 72, 0.5f},    {1.5f, 76, 0.5f}, {2, 81, 1},         {3, 79, 1},
        {4, 77, 1.5f}, {5.5f, 76, 0.5f}, {6, 72, 1},       {7, 69, 1},         {8, 74, 1},
        {9, 71, 0.5f}, {9.5f, 74, 0.5f}, {10, 79, 1},      {11, 77, 1},        {12, 76, 2},
        {14, 71, 1},   {15, 67, 1},      {16, 69, 0.5f},   {16.5f, 72, 0.5f},  {17, 76, 1},
        {18, 81, 1},   {19, 84, 1},      {20, 83, 1},      {21, 81, 1},        {22, 77, 1},
        {23, 72, 1},   {24, 74, 1},      {25, 79, 1},      {26, 83, 1},        {27, 86, 1},
        {28, 83, 2},   {30, 80, 1},      {31, 76, 0.5f},   {31.5f, 75, 0.25f}, {31.75f, 74, 0.25f},
    }};
    const auto& bars = survival ? kMinor : kMajor;
    uint32_t seed = survival ? 700 : 300;
    for (size_t bar = 0; bar < bars.size(); ++bar) {
        const float at = static_cast<float>(bar) * 4 * kBeat;
        const Bar& b = bars[bar];
        for (int beat = 0; beat < 4; ++beat) {
            const float on = at + static_cast<float>(beat) * kBeat, off = on + kBeat / 2;
            t.Kick(on, 0.55f);
            if (beat % 2 == 1) t.Snare(on, 0.32f, ++seed);
            t.Hat(on, 0.06f, ++seed);
            // The open hat comes on the last off-beat of every second bar, marking the end of each
            // two-bar phrase.
            t.Hat(off, 0.09f, ++seed, beat == 3 && bar % 2 == 1);
            for (int note : b.chord)
                t.Pluck(off, NoteHz(note), 0.25f, 0.07f, 0.7f, ++seed);
            t.Pluck(on, NoteHz(b.root), 0.3f, 0.3f, 0.35f, ++seed);
            t.Pluck(off, NoteHz(b.root + 12), 0.3f, 0.24f, 0.35f, ++seed);
        }
        // The four hits start at 15.5, 15.625, 15.75 and 15.875 seconds, at 220, 195, 170 and 145
        // Hz, and each glides to 120. The last runs 0.075 seconds past the end and wraps round
        // into the first bar.
        if (survival && bar + 1 == bars.size()) // a tom run into the top of the loop
            for (int k = 0; k < 4; ++k)
                t.Tone(at + (3 + 0.25f * static_cast<float>(k)) * kBeat, 0.2f,
                       {.hz0 = 220.0f - 25.0f * static_cast<float>(k),
                        .hz1 = 120,
                        .gain = 0.35f,
                        .attack = 0.001f,
                        .decay = 14});
    }
    if (survival)
        Melody(t, kMinorTune, 0.3f, false);
    else
        Melody(t, kMajorTune, 0.3f, false);
    t.Room(0.2f, 0.6f);
    return t.Finish(0.5f);
}

// Eight light bars for the castle: pizzicato chords, a glockenspiel tune and a soft pulse.
std::vector<float> CityBed(Track t) {
    static constexpr std::array<Bar, 4> kBars = {
        {{41, {60, 65, 69}}, {38, {62, 65, 69}}, {34, {58, 62, 65}}, {36, {60, 64, 67}}}};
    static constexpr std::array<Note, 26> kTune = {{
        {0, 81, 1},     {1, 84, 2},        {3, 81, 1},  {4, 77, 1},  {5, 81, 1},  {6, 86, 2},
        {8, 82, 1.5f},  {9.5f, 81, 0.5f},  {10, 77, 2}, {12, 79, 1}, {13, 76, 1}, {14, 72, 2},
        {16, 81, 1},    {17, 84, 1},       {18, 89, 2}, {20, 86, 1}, {21, 84, 1}, {22, 81, 2},
        {24, 82, 1},    {25, 86, 1},       {26, 84, 1}, {27, 82, 1}, {28, 81, 2}, {30, 79, 1},
        {31, 76, 0.5f}, {31.5f, 77, 0.5f},
    }};
    uint32_t seed = 900;
    for (int bar = 0; bar < 8; ++bar) {
        const float at = static_cast<float>(bar) * 4 * kBeat;
        const Bar& b = kBars[static_cast<size_t>(bar) % kBars.size()];
        for (int beat = 0; beat < 4; ++beat) {
            const float on = at + static_cast<float>(beat) * kBeat;
            // The beats walk the chord as notes 0, 1, 2, 0, and each off-beat plays the next note
            // an octave up. The first bar gives 60, 77, 65, 81, 69, 72, 60, 77.
            t.Pluck(on, NoteHz(b.chord[static_cast<size_t>(beat) % 3]), 0.5f, 0.14f, 0.5f, ++seed);
            t.Pluck(on + kBeat / 2, NoteHz(b.chord[static_cast<size_t>(beat + 1) % 3] + 12), 0.4f, 0.08f,
                    0.6f, ++seed);
            t.Hat(on + kBeat / 2, 0.03f, ++seed);
        }
        t.Pluck(at, NoteHz(b.root), 1.2f, 0.3f, 0.3f, ++seed);
        t.Pluck(at + 2 * kBeat, NoteHz(b.root + 7), 1.0f, 0.22f, 0.3f, ++seed);
        t.Kick(at, 0.3f);
        t.Kick(at + 2 * kBeat, 0.22f);
    }
    Melody(t, kTune, 0.2f, true);
    t.Room(0.3f, 0.8f);
    return t.Finish(0.5f);
}

// A rising rush into a bright chord: the level is on.
std::vector<float> Start(Track t) {
    // The attack takes up 0.38 of the 0.42 seconds, so the rush is loudest just as the chord
    // strikes at the same 0.38. A decay of 0 keeps it from dying down.
    t.Noise(0, 0.42f,
            {.cutoff0 = 0.02f, .cutoff1 = 0.5f, .gain = 0.5f, .attack = 0.38f, .decay = 0, .seed = 31});
    constexpr float hit = 0.38f;
    uint32_t seed = 40;
    for (int note : {72, 76, 79, 84})
        t.Pluck(hit, NoteHz(note), 1.0f, 0.25f, 0.8f, ++seed);
    t.Mallet(hit, NoteHz(96), 0.8f, 0.15f, true);
    t.Kick(hit, 0.5f);
    t.Hat(hit, 0.1f, 5, true);
    t.Room(0.3f);
    return t.Finish(0.8f);
}

// A fanfare: a quick arpeggio up to a held chord with bells.
std::vector<float> Win(Track t) {
    // The last of these, 0.32, is written again for the pad, kick and hat below, which have to
    // move with it.
    constexpr std::array<float, 4> kAt = {0, 0.1f, 0.2f, 0.32f};
    constexpr std::array<int, 4> kNotes = {72, 76, 79, 84};
    for (size_t i = 0; i < kNotes.size(); ++i) {
        const bool last = i + 1 == kNotes.size();
        const float hz = NoteHz(kNotes[i]);
        t.Mallet(kAt[i], hz, last ? 1.8f : 0.6f, 0.35f);
        t.Tone(kAt[i], last ? 1.5f : 0.12f,
               {.hz0 = hz,
                .hz1 = hz,
                .wave = Wave::Square,
                .gain = 0.08f,
                .attack = 0.005f,
                .decay = last ? 1.2f : 4.0f,
                .vibratoHz = 5,
                .vibratoDepth = last ? 0.1f : 0,
                .lowpass = 0.1f});
    }
    // The arpeggio's chord an octave lower. The pad ends at 2.02 seconds, which leaves the rest of
    // the 2.8 for the room to die away.
    static constexpr std::array<int, 4> kChord = {60, 64, 67, 72};
    t.Pad(0.32f, 1.7f, kChord, 0.25f);
    t.Mallet(0.5f, NoteHz(91), 0.8f, 0.12f, true);
    t.Mallet(0.62f, NoteHz(96), 0.9f, 0.1f, true);
    t.Mallet(0.74f, NoteHz(100), 1.0f, 0.08f, true);
    t.Kick(0.32f, 0.4f);
    t.Hat(0.32f, 0.08f, 9, true);
    t.Room(0.35f);
    return t.Finish(0.8f);
}

// Four falling notes, the last one sagging and wobbling: the crowd is gone.
std::vector<float> Lose(Track t) {
    constexpr std::array<int, 4> kNotes = {67, 66, 65, 64};
    for (size_t i = 0; i < kNotes.size(); ++i) {
        const bool last = i + 1 == kNotes.size();
        // The notes start every 0.42 seconds and last 0.38, with a gap of 0.04 between them. The
        // last begins at 1.26 and ends at 2.46, inside the track's 2.6, sagging by about half a
        // semitone.
        const float at = 0.42f * static_cast<float>(i), length = last ? 1.2f : 0.38f;
        const float hz = NoteHz(kNotes[i]), end = last ? hz * 0.97f : hz;
        const float vibrato = last ? 0.35f : 0;
        t.Tone(at, length,
               {.hz0 = hz,
                .hz1 = end,
                .wave = Wave::Saw,
                .gain = 0.35f,
                .attack = 0.03f,
                .decay = 1.5f,
                .vibratoHz = 5,
                .vibratoDepth = vibrato,
                .lowpass = 0.07f});
        t.Tone(at, length,
               {.hz0 = hz,
                .hz1 = end,
                .wave = Wave::Triangle,
                .gain = 0.2f,
                .attack = 0.03f,
                .decay = 1.5f,
                .vibratoHz = 5,
                .vibratoDepth = vibrato});
        t.Pluck(at, hz / 2, length, 0.15f, 0.3f, 60 + static_cast<uint32_t>(i));
    }
    t.Room(0.3f);
    return t.Finish(0.75f);
}

} // namespace

std::span<const std::string_view> BedNames() {
    return kBeds;
}

std::span<const std::string_view> StingerNames() {
    return kStingers;
}

// Make takes a 0 as its sign to give up. A stinger's length has to cover its last note, as notes
// are cut off at the end of a track that doesn't loop.
float Seconds(std::string_view name) {
    if (name == "music_menu" || name == "music_survival_menu") return kMenuBars * 4 * kBeat;
    if (name == "music_game" || name == "music_survival_game" || name == "music_city")
        return kBedBars * 4 * kBeat;
    if (name == "sting_start") return 1.5f;
    if (name == "sting_win") return 2.8f;
    if (name == "sting_lose") return 2.6f;
    return 0;
}

std::vector<float> Make(std::string_view name, int rate) {
    const float seconds = Seconds(name);
    if (seconds <= 0) return {};
    Track t(rate, seconds, std::find(kBeds.begin(), kBeds.end(), name) != kBeds.end());
    if (name == "music_menu") return MenuBed(std::move(t), false);
    if (name == "music_survival_menu") return MenuBed(std::move(t), true);
    if (name == "music_game") return GameBed(std::move(t), false);
    if (name == "music_survival_game") return GameBed(std::move(t), true);
    if (name == "music_city") return CityBed(std::move(t));
    if (name == "sting_start") return Start(std::move(t));
    if (name == "sting_win") return Win(std::move(t));
    // Only sting_lose is left here. A name given a length in Seconds but no branch above would
    // come out as this piece.
    return Lose(std::move(t));
}

} // namespace platform::audio::synth::music
