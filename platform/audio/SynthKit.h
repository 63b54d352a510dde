#pragma once
// The instruments the built-in sounds are made of. A Track is a mono buffer that notes and
// effects add into; a looping track wraps what runs past its end round to its start, so tails
// (and the room) carry over the seam and the loop has no edge. Everything is deterministic: a
// seed picks the noise.
#include <cstdint>
#include <span>
#include <vector>

namespace platform::audio::synth::kit {

enum class Wave { Sine, Square, Triangle, Saw };

float NoteHz(int midi);

struct ToneSpec {
    float hz0 = 440, hz1 = 440; // an exponential glide from one to the other
    Wave wave = Wave::Sine;
    float gain = 0.5f;
    float attack = 0.005f;
    float decay = 8;     // per second, exponential
    float vibratoHz = 0; // with vibratoDepth in semitones
    float vibratoDepth = 0;
    float lowpass = 1; // one-pole coefficient in (0, 1]; 1 leaves the wave as it is
};

struct NoiseSpec {
    float cutoff0 = 0.5f, cutoff1 = 0.5f; // one-pole coefficients, swept across the length
    float gain = 0.5f;
    float attack = 0.002f;
    float decay = 10;
    bool highpass = false; // keeps what the low-pass takes away
    uint32_t seed = 1;
};

class Track {
public:
    Track(int rate, float seconds, bool loop = false);

    int Rate() const { return m_Rate; }
    // The length in samples of a track of `seconds`.
    static size_t FramesFor(int rate, float seconds);

    void Tone(float at, float length, const ToneSpec& tone);
    void Noise(float at, float length, const NoiseSpec& noise);
    // A plucked string (Karplus-Strong): bright at the pluck, mellowing as it rings.
    void Pluck(float at, float hz, float length, float gain, float brightness, uint32_t seed);
    // A struck bar: a few sine partials that die away faster the higher they are. `bell` gives
    // a glockenspiel's partials, else a marimba's.
    void Mallet(float at, float hz, float length, float gain, bool bell = false);
    // A soft held chord of detuned triangles with a slow swell and release.
    void Pad(float at, float length, std::span<const int> notes, float gain);
    void Kick(float at, float gain);
    void Snare(float at, float gain, uint32_t seed);
    void Hat(float at, float gain, uint32_t seed, bool open = false);
    // A small room (parallel combs into all-passes) mixed over the whole track.
    void Room(float mix, float size = 0.8f);
    // The samples scaled so that the loudest is `peak`; a one-shot's last milliseconds fade out.
    std::vector<float> Finish(float peak);

private:
    // Where a note writes next: one sample after another, wrapping round a loop and stopping at
    // a one-shot's end.
    class Cursor {
    public:
        Cursor(float* samples, int64_t size, int64_t at, bool loop)
            : m_Samples(samples), m_Size(size), m_At(at), m_Loop(loop) {}
        void Put(float value) {
            if (m_At >= m_Size) {
                if (!m_Loop) return;
                m_At = 0;
            }
            if (m_At >= 0) m_Samples[m_At] += value;
            ++m_At;
        }

    private:
        float* m_Samples;
        int64_t m_Size, m_At;
        bool m_Loop;
    };
    Cursor At(int64_t first);
    int64_t Index(float seconds) const;

    int m_Rate;
    bool m_Loop;
    std::vector<float> m_Samples;
};

} // namespace platform::audio::synth::kit
