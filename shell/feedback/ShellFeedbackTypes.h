#pragma once
// Registers the content types of this folder: the assets "FeedbackData", "FeedbackManager" and
// "MixerSetup"; the components "AudioController", "GuySoundScript", "SoundManager",
// "RandomSoundScript" and "AudioManagerOld"; and "AudioSource", which their templates wire up.
// Clips are named as the audio clip library knows them; an unknown name fails the load. Safe to
// call more than once.
#include "platform/resources/ComponentRegistry.h"

void RegisterShellFeedbackTypes(platform::resources::ComponentRegistry& registry);
