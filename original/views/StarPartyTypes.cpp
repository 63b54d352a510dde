/*
 * Binds the burst and star components to the names and fields that content uses, with one reader
 * function per type that fills a component from its data.
 */
#include "original/views/StarPartyTypes.h"

#include "original/views/StarParticle.h"
#include "original/views/StarParty.h"
#include "platform/audio/AudioSource.h"
#include "platform/resources/FieldReader.h"
#include "platform/ui/RectTransform.h"

namespace Original {

using platform::resources::FieldReader;

void RegisterStarPartyTypes(platform::resources::ComponentRegistry& registry) {
    registry.Register<StarParty>("StarParty", [](StarParty& c, FieldReader& f) {
        f.Read("amount", c.amount);
        f.Read("maxSpeed", c.maxSpeed);
        f.Read("starTemplate", c.starTemplate);
        f.ReadRef("parentTRN", c.parentTRN);
        f.ReadRef("rectTRN", c.rectTRN);
        f.ReadRef("partyTRN", c.partyTRN);
        f.Read("size", c.size);
        f.Read("playOnEnable", c.playOnEnable);
        f.Read("moveOnEnable", c.moveOnEnable);
        f.ReadRef("audioSource", c.audioSource);
        // An amount of 0 passes and gives a burst with sound but no stars; -1 is reported against
        // the field.
        if (c.amount < 0) f.Error("amount", "a burst cannot have fewer than 0 stars");
    });
    // Position, velocity, scale and speed are not read here, because Init sets them for each star.
    registry.Register<StarParticle>("StarParticle", [](StarParticle& c, FieldReader& f) {
        f.ReadRef("rectTRN", c.rectTRN);
        f.ReadRef("star", c.star);
        f.ReadRef("tail", c.tail);
        f.Read("onlyUp", c.onlyUp);
    });
}

} // namespace Original
