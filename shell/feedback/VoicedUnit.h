#pragma once
// What the sound manager needs of a unit: a scene component that carries the voice lent to it.
// The crowd's unit component derives from this.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class GuySoundScript;

class VoicedUnit : public platform::Component {
public:
    // The voice the sound manager lent this unit, or none; set and cleared by the sound manager.
    platform::Handle<GuySoundScript> guySound;
};
