#include "platform/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace platform::audio::synth {
namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr std::array<std::string_view, 8> kNames = {"click",  "coin", "hit",  "pop",
                                                    "whoosh", "win",  "lose", "music"};

enum class Wave { Sine, Square, Triangle, Saw };

float Oscillate(Wave wave, float phase) { // phase in cycles
    float p = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine:
        return std::sin(kTwoPi * p);
    case Wave::Square:
        return p < 0.5f ? 0.6f : -0.6f; // softer than full scale
    case Wave::Triangle:
        return 4 * std::abs(p - 0.5f) - 1;
    case Wave::Saw:
        return 2 * p - 1;
    }
    return 0;
}

float NoteHz(int midi) {
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

// A buffer the effects add into, in seconds.
class Track {
public:
    Track(int rate, float seconds)
        : m_Rate(rate), m_Samples(static_cast<size_t>(std::ceil(seconds * static_cast<float>(rate)))) {}

    // A tone gliding from hz0 to hz1 with a linear attack and an exponential decay.
    void Tone(float at, float length, float hz0, float hz1, Wave wave, float gain, float attack = 0.005f,
              float decay = 8) {
        size_t first = Index(at), count = Index(length);
        double phase = 0;
        for (size_t i = 0; i < count && first + i < m_Samples.size(); ++i) {
            float t = static_cast<float>(i) / static_cast<float>(m_Rate);
            float hz = hz0 + (hz1 - hz0) * (t / length);
            phase += hz / static_cast<double>(m_Rate);
            float env = std::min(1.0f, t / attack) * std::exp(-decay * t) * Fade(t, length);
            m_Samples[first + i] += gain * env * Oscillate(wave, static_cast<float>(phase));
        }
    }

    // Noise through a one-pole low-pass whose cutoff moves from c0 to c1 (0..1), shaped by a
    // rise and a fall.
    void Noise(float at, float length, float c0, float c1, float gain, float rise, uint32_t seed) {
        size_t first = Index(at), count = Index(length);
        uint32_t state = seed;
        float low = 0;
        for (size_t i = 0; i < count && first + i < m_Samples.size(); ++i) {
            state = state * 1664525u + 1013904223u;
            float white = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2 - 1;
            float t = static_cast<float>(i) / static_cast<float>(m_Rate);
            float cutoff = c0 + (c1 - c0) * (t / length);
            low += cutoff * (white - low);
            float env = std::min(1.0f, t / rise) * Fade(t, length);
            m_Samples[first + i] += gain * env * low;
        }
    }

    std::vector<float> Finish(float peak = 0.9f) {
        float max = 0;
        for (float s : m_Samples)
            max = std::max(max, std::abs(s));
        if (max > peak)
            for (float& s : m_Samples)
                s *= peak / max;
        return std::move(m_Samples);
    }

private:
    size_t Index(float seconds) const {
        return static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(m_Rate));
    }
    // The last few milliseconds ramp down, so nothing ends with a click.
    static float Fade(float t, float length) { return std::clamp((length - t) / 0.004f, 0.0f, 1.0f); }

    int m_Rate;
    std::vector<float> m_Samples;
};

std::vector<float> Effect(std::string_view name, int rate) {
    if (name == "click") {
        Track t(rate, 0.03f);
        t.Tone(0, 0.03f, 2200, 1800, Wave::Sine, 0.7f, 0.001f, 120);
        t.Noise(0, 0.01f, 0.6f, 0.3f, 0.2f, 0.0005f, 7);
        return t.Finish();
    }
    if (name == "coin") {
        Track t(rate, 0.4f);
        t.Tone(0, 0.08f, NoteHz(83), NoteHz(83), Wave::Square, 0.5f, 0.002f, 4);
        t.Tone(0.07f, 0.33f, NoteHz(88), NoteHz(88), Wave::Square, 0.5f, 0.002f, 9);
        return t.Finish();
    }
    if (name == "hit") {
        Track t(rate, 0.18f);
        t.Tone(0, 0.18f, 180, 55, Wave::Sine, 0.9f, 0.001f, 18);
        t.Noise(0, 0.08f, 0.5f, 0.1f, 0.6f, 0.001f, 11);
        return t.Finish();
    }
    if (name == "pop") {
        Track t(rate, 0.09f);
        t.Tone(0, 0.09f, 380, 950, Wave::Sine, 0.8f, 0.002f, 30);
        return t.Finish();
    }
    if (name == "whoosh") {
        Track t(rate, 0.45f);
        t.Noise(0, 0.45f, 0.02f, 0.35f, 1.2f, 0.25f, 23);
        return t.Finish(0.6f);
    }
    if (name == "win") {
        Track t(rate, 0.9f);
        const int notes[] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i) {
            float length = i == 3 ? 0.5f : 0.14f;
            t.Tone(0.12f * static_cast<float>(i), length, NoteHz(notes[i]), NoteHz(notes[i]), Wave::Triangle,
                   0.6f, 0.004f, i == 3 ? 3.0f : 6.0f);
        }
        return t.Finish();
    }
    if (name == "lose") {
        Track t(rate, 1.1f);
        const int notes[] = {67, 66, 65, 64};
        for (int i = 0; i < 4; ++i) {
            float length = i == 3 ? 0.5f : 0.2f;
            t.Tone(0.2f * static_cast<float>(i), length, NoteHz(notes[i]),
                   NoteHz(notes[i]) * (i == 3 ? 0.97f : 1.0f), Wave::Saw, 0.35f, 0.01f, i == 3 ? 2.5f : 4.0f);
        }
        return t.Finish();
    }
    return {};
}

// Four bars at 120 beats a minute over C, A minor, F and G: bass on the beats, an arpeggio in
// eighths, a soft kick. Every note ends before the loop does.
std::vector<float> Music(int rate) {
    constexpr float beat = 0.5f;
    Track t(rate, 16 * beat);
    const int roots[] = {48, 45, 41, 43};
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    for (int bar = 0; bar < 4; ++bar) {
        for (int b = 0; b < 4; ++b) {
            float at = static_cast<float>(bar * 4 + b) * beat;
            t.Tone(at, beat * 0.9f, NoteHz(roots[bar]), NoteHz(roots[bar]), Wave::Triangle, 0.35f, 0.01f, 3);
            t.Tone(at, 0.12f, 110, 45, Wave::Sine, 0.3f, 0.001f, 25);
        }
        for (int e = 0; e < 8; ++e) {
            float at = (static_cast<float>(bar * 8 + e)) * beat / 2;
            int note = chords[bar][e % 3] + (e >= 6 ? 12 : 0);
            t.Tone(at, beat / 2 * 0.95f, NoteHz(note), NoteHz(note), Wave::Square, 0.12f, 0.005f, 6);
        }
    }
    return t.Finish(0.8f);
}

} // namespace

std::span<const std::string_view> BuiltinNames() {
    return kNames;
}

std::shared_ptr<const AudioClip> Make(std::string_view name, int sampleRate) {
    if (std::find(kNames.begin(), kNames.end(), name) == kNames.end()) return nullptr;
    std::vector<float> samples = name == "music" ? Music(sampleRate) : Effect(name, sampleRate);
    return AudioClip::Create(std::string(name), sampleRate, 1, std::move(samples));
}

} // namespace platform::audio::synth
