#pragma once
// The level end's goal: records that an own unit on the ground ("Guy" layer) reached it. Its
// object carries the tag "Goal", which makes each own unit that enters cheer (the win voice).
#include "level/run/IInitializable.h"
#include "platform/core/Component.h"
#include "platform/physics/Contacts.h"

#include <string_view>

class Goal final : public platform::Component,
                   public IInitializable,
                   public platform::physics::IContactListener {
public:
    static constexpr std::string_view kTag = "Goal";

    bool Reached() const { return _reached; }

    void Init() override { _reached = false; }
    void OnTriggerEnter2D(platform::physics::Collider2D& other) override;

private:
    bool _reached = false;
};
