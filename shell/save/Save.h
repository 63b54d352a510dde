#pragma once
// Save slots: records kept as JSON text under slot keys, owned by objects that say when they
// change.
#include "framework/util/Event.h"

#include <nlohmann/json.hpp>

namespace Pelquor::Core::Save {

// Base of every slot record. Writing gives the record's members; reading fills the existing
// record in place: members present replace the record's values (collections anew), members
// absent keep what the constructor gave, unknown members are ignored. A member of the wrong
// JSON type throws nlohmann::json::exception.
class Save {
public:
    virtual ~Save() = default;
    virtual void ToJson(nlohmann::json& out) const = 0;
    virtual void FillFromJson(const nlohmann::json& in) = 0;
};

// The owner of a slot.
class ISavable {
public:
    virtual ~ISavable() = default;
    virtual Qor::Event<>& OnChanged() = 0;
    // The same record for the owner's whole life.
    virtual Save& GetSave() = 0;
};

} // namespace Pelquor::Core::Save
