#pragma once
// Where the mixed sound goes. The device backend pulls from the voice mixer on its own
// thread; the null backend plays the voices on with the frame clock so that times advance and
// clips end just as they would, with no device at all.
#include "platform/audio/VoiceMixer.h"

#include <string_view>

namespace platform::audio {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string_view Name() const = 0;
    virtual int SampleRate() const = 0;
    virtual bool HasDevice() const = 0;
    // Once a frame, with the frame's unscaled time.
    virtual void Tick(VoiceMixer& voices, double unscaledSeconds) = 0;
};

class NullAudioBackend final : public AudioBackend {
public:
    std::string_view Name() const override { return "null"; }
    int SampleRate() const override { return 44100; }
    bool HasDevice() const override { return false; }
    void Tick(VoiceMixer& voices, double unscaledSeconds) override { voices.Advance(unscaledSeconds); }
};

} // namespace platform::audio
