#pragma once
// Uniform draws of a clip from a list. Empty entries are never drawn, and "a clip other than
// the one playing" settles for the one playing when nothing else is there, so neither draw can
// spin on a list with fewer than two usable choices.
#include "platform/audio/AudioClip.h"

#include <memory>
#include <span>

namespace ClipDraw {

using ClipPtr = std::shared_ptr<const platform::audio::AudioClip>;

// A non-empty entry, or null when the list has none.
ClipPtr Any(std::span<const ClipPtr> clips);
// A non-empty entry other than `current`; `current` itself when it is the only usable one.
ClipPtr Other(std::span<const ClipPtr> clips, const ClipPtr& current);

} // namespace ClipDraw
