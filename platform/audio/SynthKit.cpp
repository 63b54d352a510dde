/*
 * Renders instruments into one fixed-length sample buffer. Tone, Noise, Pluck, Mallet, Pad and
 * Kick turn seconds into frames with Index, take a Cursor from At and put one enveloped sample per
 * frame; Snare and Hat are combinations of Noise and Tone. On a looping track At wraps the start
 * into the buffer. Room processes whatever the buffer holds, so it has to follow the notes it
 * should echo, and Finish must come last because it moves the samples out.
 */
#include "platform/audio/SynthKit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace platform::audio::synth::kit {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// A small linear congruential generator: white noise in [-1, 1].
class Rng {
public:
    // The multiplier is odd, so different seeds always give different states, and neighbouring
    // seeds such as 10 and 11 start far apart.
    explicit Rng(uint32_t seed) : m_State(seed * 2654435761u + 1) {}
    float Next() {
        // Unsigned overflow is the intended modulo 2^32. The low 8 bits are dropped below: they
        // are the least random in such a generator, and the 24 left fit a float exactly.
        m_State = m_State * 1664525u + 1013904223u;
        return static_cast<float>(m_State >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

private:
    uint32_t m_State;
};

float Oscillate(Wave wave, double phase) { // phase in cycles
    // Keeps only the fraction of a cycle, so callers can let the phase grow without wrapping it.
    const float p = static_cast<float>(phase - std::floor(phase));
    switch (wave) {
    case Wave::Sine:
        return static_cast<float>(std::sin(kTwoPi * p));
    case Wave::Square:
        return p < 0.5f ? 1.0f : -1.0f;
    case Wave::Triangle:
        // Starts at its peak: 1 at p = 0, 0 at a quarter, -1 at a half. The saw likewise starts at
        // -1, so it is the attack in Edge that prevents a click.
        return 4 * std::abs(p - 0.5f) - 1;
    case Wave::Saw:
        return 2 * p - 1;
    }
    return 0;
}

// A linear rise over `attack` and a 6 ms fall at the end: no note starts or stops with a jump.
float Edge(float t, float length, float attack) {
    // An attack of 0 means full level at once and avoids dividing by zero.
    const float in = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
    // A sound of 6 ms or less is already falling from its first sample.
    return in * std::clamp((length - t) / 0.006f, 0.0f, 1.0f);
}

double Rms(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples)
        sum += static_cast<double>(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

} // namespace

float NoteHz(int midi) {
    // Note 69 is 440 Hz and 12 steps double the pitch, so 81 is 880 Hz.
    return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
}

size_t Track::FramesFor(int rate, float seconds) {
    // Rounds up so the last part of a frame has room: 0.04 s at 44100 is 1764 frames. The minimum
    // of one frame keeps the modulo in At from dividing by zero.
    return static_cast<size_t>(std::max(1.0, std::ceil(static_cast<double>(seconds) * rate)));
}

Track::Track(int rate, float seconds, bool loop)
    : m_Rate(rate), m_Loop(loop), m_Samples(FramesFor(rate, seconds)) {}

int64_t Track::Index(float seconds) const {
    // Rounds to the nearest frame, for start times and lengths alike, so 0.07 s at 44100 is frame
    // 3087.
    return std::llround(static_cast<double>(seconds) * m_Rate);
}

Track::Cursor Track::At(int64_t first) {
    const auto size = static_cast<int64_t>(m_Samples.size());
    if (m_Loop) {
        // The remainder keeps the sign of the dividend, hence the correction: in a loop of 1000
        // frames, -100 becomes 900.
        first %= size;
        if (first < 0) first += size;
    }
    return Cursor(m_Samples.data(), size, first, m_Loop);
}

void Track::Tone(float at, float length, const ToneSpec& s) {
    const int64_t first = Index(at), count = Index(length);
    Cursor out = At(first);
    // The glide below divides by both count and hz0, and needs a positive ratio.
    if (count <= 0 || s.hz0 <= 0 || s.hz1 <= 0) return;
    // A constant factor per sample makes the pitch fall or rise evenly to the ear: halfway from
    // 170 to 55 Hz it is at about 97 Hz, not 112.
    const double glide = std::pow(static_cast<double>(s.hz1) / s.hz0, 1.0 / static_cast<double>(count));
    // Decay is a rate per second: 16 leaves about 4 percent after 0.2 s, and 0 keeps the level.
    const double fade = std::exp(-static_cast<double>(s.decay) / m_Rate);
    double hz = s.hz0, phase = 0, env = 1;
    float low = 0;
    for (int64_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(m_Rate);
        double f = hz;
        // Depth is in semitones. The swing goes into f and not hz, so it never builds up in the
        // glide.
        if (s.vibratoDepth > 0) f *= std::exp2(s.vibratoDepth / 12.0 * std::sin(kTwoPi * s.vibratoHz * t));
        // Adding up the phase keeps the wave continuous while the frequency changes; computing it
        // from f * t would make it jump.
        phase += f / m_Rate;
        // A one-pole filter: 1 passes the wave unchanged, smaller values dull it.
        low += s.lowpass * (Oscillate(s.wave, phase) - low);
        out.Put(s.gain * static_cast<float>(env) * Edge(t, length, s.attack) * low);
        hz *= glide;
        env *= fade;
    }
}

void Track::Noise(float at, float length, const NoiseSpec& s) {
    const int64_t first = Index(at), count = Index(length);
    Cursor out = At(first);
    const double fade = std::exp(-static_cast<double>(s.decay) / m_Rate);
    Rng rng(s.seed);
    double env = 1;
    float low = 0;
    for (int64_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(m_Rate);
        // Moves linearly over the note: from 0.5 to 0.08 it is 0.29 halfway. The division needs no
        // check, since a length of 0 gives no frames.
        const float cutoff = s.cutoff0 + (s.cutoff1 - s.cutoff0) * (t / length);
        const float white = rng.Next();
        low += cutoff * (white - low);
        const float x = s.highpass ? white - low : low;
        out.Put(s.gain * static_cast<float>(env) * Edge(t, length, s.attack) * x);
        env *= fade;
    }
}

// A plucked string by the Karplus-Strong method: one period of noise circulates in a delay line
// and loses its high partials on each trip round.
void Track::Pluck(float at, float hz, float length, float gain, float brightness, uint32_t seed) {
    const int64_t first = Index(at), count = Index(length);
    Cursor out = At(first);
    if (count <= 0 || hz <= 0) return;
    // The averaging filter adds half a sample to the period.
    const auto period =
        static_cast<size_t>(std::max(2.0, std::round(m_Rate / static_cast<double>(hz) - 0.5)));
    std::vector<float> line(period);
    Rng rng(seed);
    float low = 0, mean = 0;
    // At 0 the filter would never move and the line would stay silent, so the floor is 0.05.
    const float c = std::clamp(brightness, 0.05f, 1.0f);
    for (float& v : line) {
        low += c * (rng.Next() - low);
        v = low;
        mean += low;
    }
    // An offset in the line would survive the averaging and shift the whole note off centre, so it
    // is taken out first.
    mean /= static_cast<float>(period);
    for (float& v : line)
        v -= mean;
    // About 40 dB down by the end of the note.
    const auto loss = static_cast<float>(
        std::exp(-4.6 * static_cast<double>(period) / (static_cast<double>(length) * m_Rate)));
    size_t k = 0;
    for (int64_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(m_Rate);
        const float sample = line[k];
        const size_t next = k + 1 == period ? 0 : k + 1;
        // Averaging with the neighbour damps high partials faster than low ones. The loss applies
        // once per trip, so its exponent grows with the period to give low and high notes a
        // similar fade.
        line[k] = loss * 0.5f * (sample + line[next]);
        k = next;
        out.Put(gain * Edge(t, length, 0.001f) * sample);
    }
}

void Track::Mallet(float at, float hz, float length, float gain, bool bell) {
    struct Partial {
        float ratio, amp, decay;
    };
    // Ratio to the pitch, level and decay rate. The higher partials die sooner, so the strike is
    // bright and the tail nearly pure; the bell's ratios are not whole numbers, which makes it
    // sound metallic.
    static constexpr std::array<Partial, 3> kMarimba = {{{1, 1, 4.5f}, {3.98f, 0.3f, 16}, {9.9f, 0.1f, 30}}};
    static constexpr std::array<Partial, 4> kBell = {
        {{1, 1, 2.5f}, {2.76f, 0.5f, 4.5f}, {5.4f, 0.28f, 7}, {8.93f, 0.14f, 10}}};
    const std::span<const Partial> partials = bell ? std::span<const Partial>(kBell) : kMarimba;
    const int64_t first = Index(at), count = Index(length);
    for (const Partial& p : partials) {
        const double f = static_cast<double>(hz) * p.ratio;
        // Skips partials close to half the sample rate, 19845 Hz and up at 44100, which could
        // otherwise fold back as false tones.
        if (f >= 0.45 * m_Rate) continue;
        // A sine by recurrence: y[n] = 2 cos(w) y[n-1] - y[n-2].
        const double w = kTwoPi * f / m_Rate, k2 = 2 * std::cos(w);
        // Seeded with the two samples before time zero, so the first output is sin(0) = 0 and the
        // loop needs no sine call.
        double y1 = std::sin(-w), y2 = std::sin(-2 * w);
        const double fade = std::exp(-static_cast<double>(p.decay) / m_Rate);
        double env = 1;
        Cursor out = At(first);
        for (int64_t i = 0; i < count; ++i) {
            const double y = k2 * y1 - y2;
            y2 = y1;
            y1 = y;
            const float t = static_cast<float>(i) / static_cast<float>(m_Rate);
            out.Put(gain * p.amp * static_cast<float>(env * y) * Edge(t, length, 0.002f));
            env *= fade;
        }
    }
}

void Track::Pad(float at, float length, std::span<const int> notes, float gain) {
    const int64_t first = Index(at), count = Index(length);
    // Halving the length for short pads keeps the rise and the fall from overlapping: 0.4 s gives
    // 0.2 s of each.
    const float release = std::min(0.35f, length / 2), attack = std::min(0.25f, length / 2);
    // The gain is shared out so that a fuller chord is not louder; the minimum of 1 covers an
    // empty chord.
    const float each = gain / static_cast<float>(std::max<size_t>(1, notes.size()));
    for (int note : notes) {
        const double hz = NoteHz(note);
        // Two voices 0.3 percent sharp and flat, started at different phases. At 440 Hz they beat
        // about 2.6 times a second, which gives the pad its slow movement.
        double pa = 0, pb = 0.37;
        float low = 0;
        Cursor out = At(first);
        for (int64_t i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(m_Rate);
            pa += hz * 1.003 / m_Rate;
            pb += hz * 0.997 / m_Rate;
            const float x = (Oscillate(Wave::Triangle, pa) + Oscillate(Wave::Triangle, pb)) / 2;
            low += 0.12f * (x - low);
            const float env = std::min(1.0f, t / attack) * std::clamp((length - t) / release, 0.0f, 1.0f);
            out.Put(each * env * low);
        }
    }
}

void Track::Kick(float at, float gain) {
    const int64_t first = Index(at), count = Index(0.35f);
    Cursor out = At(first);
    double phase = 0;
    for (int64_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(m_Rate);
        // The pitch drops from 155 Hz towards 45 Hz and is near 49 Hz after 0.1 s; that quick fall
        // is the punch.
        phase += (45 + 110 * std::exp(-t * 32)) / m_Rate;
        const float env = std::exp(-t * 9) * Edge(t, 0.35f, 0.001f);
        out.Put(gain * env * static_cast<float>(std::sin(kTwoPi * phase)));
    }
    Noise(at, 0.006f, {.cutoff0 = 0.6f, .cutoff1 = 0.3f, .gain = gain * 0.3f, .decay = 200, .seed = 3});
}

// Bright noise for the wires and a short falling tone for the drum's body. Passing different seeds
// keeps repeated hits from being identical.
void Track::Snare(float at, float gain, uint32_t seed) {
    Noise(at, 0.22f,
          {.cutoff0 = 0.35f,
           .cutoff1 = 0.35f,
           .gain = gain,
           .attack = 0.001f,
           .decay = 20,
           .highpass = true,
           .seed = seed});
    Tone(at, 0.12f, {.hz0 = 190, .hz1 = 160, .gain = gain * 0.45f, .attack = 0.001f, .decay = 30});
}

void Track::Hat(float at, float gain, uint32_t seed, bool open) {
    Noise(at, open ? 0.3f : 0.06f,
          {.cutoff0 = 0.6f,
           .cutoff1 = 0.6f,
           .gain = gain,
           .attack = 0.0005f,
           .decay = open ? 12.0f : 80.0f,
           .highpass = true,
           .seed = seed});
}

// A reverb of four parallel combs, whose echoes are summed, followed by two allpass stages in
// series that blur them.
void Track::Room(float mix, float size) {
    if (mix <= 0) return;
    // The delays are counted in samples at 44.1 kHz, so they scale with the rate to keep the same
    // times: 1116 becomes 558 at 22050. Each must stay at least 1, as the lines are indexed
    // without a check.
    const double scale = m_Rate / 44100.0;
    std::array<std::vector<float>, 4> combs;
    std::array<size_t, 4> combAt{};
    std::array<float, 4> combLow{};
    constexpr std::array<int, 4> kComb = {1116, 1188, 1277, 1356};
    for (size_t c = 0; c < combs.size(); ++c)
        combs[c].assign(static_cast<size_t>(kComb[c] * scale), 0.0f);
    std::array<std::vector<float>, 2> passes;
    std::array<size_t, 2> passAt{};
    constexpr std::array<int, 2> kPass = {556, 441};
    for (size_t a = 0; a < passes.size(); ++a)
        passes[a].assign(static_cast<size_t>(kPass[a] * scale), 0.0f);
    // Between 0.7 and 0.95; below 1 the echoes always die away.
    const float feedback = 0.7f + 0.25f * std::clamp(size, 0.0f, 1.0f), damp = 0.3f;

    std::vector<float> wet(m_Samples.size());
    // A loop runs twice, the second time with the first's tail still ringing: its wet signal
    // then carries over the seam as a player hears it when the loop comes round.
    for (int run = 0; run < (m_Loop ? 2 : 1); ++run) {
        for (size_t i = 0; i < m_Samples.size(); ++i) {
            const float x = m_Samples[i];
            float sum = 0;
            for (size_t c = 0; c < combs.size(); ++c) {
                float& slot = combs[c][combAt[c]];
                const float out = slot;
                // A lowpass inside the feedback makes high sounds fade sooner than low ones.
                combLow[c] = out * (1 - damp) + combLow[c] * damp;
                slot = x + combLow[c] * feedback;
                combAt[c] = combAt[c] + 1 == combs[c].size() ? 0 : combAt[c] + 1;
                sum += out;
            }
            for (size_t a = 0; a < passes.size(); ++a) {
                float& slot = passes[a][passAt[a]];
                const float held = slot;
                slot = sum + held * 0.5f;
                sum = held - sum;
                passAt[a] = passAt[a] + 1 == passes[a].size() ? 0 : passAt[a] + 1;
            }
            // Overwrites the first run's value, so for a loop only the second run is kept.
            wet[i] = sum;
        }
    }
    const double dry = Rms(m_Samples), reverb = Rms(wet);
    if (reverb <= 0) return;
    // Levels the reverb to the dry signal first, so mix is a ratio of loudness whatever the room
    // size: 0.3 adds reverb at 0.3 of the dry level.
    const auto gain = static_cast<float>(mix * dry / reverb);
    for (size_t i = 0; i < m_Samples.size(); ++i)
        m_Samples[i] += gain * wet[i];
}

std::vector<float> Track::Finish(float peak) {
    if (!m_Loop) {
        // A 5 ms fade, 220 frames at 44100, that brings the very last sample to 0 even if a note
        // is still ringing there. A loop skips it, as the fade would leave a dip at the seam.
        const size_t tail = std::min(m_Samples.size(), static_cast<size_t>(m_Rate / 200));
        for (size_t i = 0; i < tail; ++i)
            m_Samples[m_Samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(tail);
    }
    float max = 0;
    for (float s : m_Samples)
        max = std::max(max, std::abs(s));
    // A silent track stays silent instead of dividing by zero.
    if (max > 0)
        for (float& s : m_Samples)
            s *= peak / max;
    // A member is not moved without being asked. The Track has no usable buffer afterwards, so
    // nothing may be drawn on it after this.
    return std::move(m_Samples);
}

} // namespace platform::audio::synth::kit
