/*
 * Tells the component registry how to fill the chest-room types from template data. Each
 * registration pairs a type name used in the data with a reader that copies fields and then checks
 * the values other code depends on. References between objects, shared assets and plain values go
 * through different reader calls, and small helpers handle the nested rewards, clips and curves.
 * The names are plain strings, so renaming a class or field in code does not rename it in the
 * data.
 */
#include "original/chestroom/ChestRoomTypes.h"

#include "level/hud/LevelHudTypes.h"
#include "original/chestroom/ChestRoomAdapter.h"
#include "original/chestroom/ChestRoomKeysManager.h"
#include "original/chestroom/ChestRoomView.h"
#include "original/chestroom/ChestRoomWidgets.h"
#include "original/chestroom/EndChestManager.h"
#include "original/chestroom/EndChestView.h"
#include "original/chestroom/KeyCanvas.h"
#include "original/chestroom/KeyCollectable.h"
#include "original/chestroom/Rewarder.h"
#include "original/rewards/HoplitRV.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleBurst.h"
#include "platform/resources/FieldReader.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <array>

namespace Original {

using platform::resources::EnumName;
using platform::resources::FieldReader;

namespace {

// The spellings the data may use for UpgradeKind. A new kind needs its entry here, as well as its
// cases in the adapter's Describe, MakeBestReward and CollectReward.
constexpr std::array<EnumName<ChestRoomAdapter::UpgradeEnum>, 4> kUpgradeKinds = {{
    {"None", ChestRoomAdapter::UpgradeEnum::None},
    {"Attack", ChestRoomAdapter::UpgradeEnum::Attack},
    {"Defense", ChestRoomAdapter::UpgradeEnum::Defense},
    {"Guys", ChestRoomAdapter::UpgradeEnum::Guys},
}};

// Serves both the default rewards and the default best reward, so the two follow the same rule.
void ReadReward(ChestRoomAdapter::RewardInfo& r, FieldReader& f) {
    f.Read("Sprite", r.Sprite);
    f.Read("Amount", r.Amount);
    f.Read("UpgradeKind", r.UpgradeKind, kUpgradeKinds);
    // Checked once both fields are read, since the amount matters only for gems: Attack with
    // amount 0 passes, None with 0 is reported. A reward still holding its struct defaults is
    // reported as well.
    if (r.UpgradeKind == ChestRoomAdapter::UpgradeEnum::None && r.Amount <= 0)
        f.Error("Amount", "a gem reward needs an amount above 0");
}

// Appends to the list in the order of the data. An unknown name is reported and skipped, so the
// clips after it move up one place: of a, b and c with b unknown, c lands at index 1.
void ReadClips(FieldReader& f, std::string_view key,
               std::vector<std::shared_ptr<const platform::audio::AudioClip>>& out) {
    if (!f.Has(key)) return;
    std::vector<std::string> names;
    f.Read(key, names);
    platform::audio::ClipLibrary& library = platform::audio::Audio::Get().Clips();
    for (const std::string& name : names) {
        if (library.Has(name))
            out.push_back(library.Get(name));
        else
            f.Error(key, "no clip named '" + name + "'");
    }
}

// A curve is a list of keys {"time", "value", "inTangent", "outTangent"}.
void ReadCurve(FieldReader& f, std::string_view key, platform::tween::AnimationCurve& out) {
    // Without the key the curve keeps what it had; with it the whole curve is replaced, not
    // merged.
    if (!f.Has(key)) return;
    std::vector<platform::tween::Keyframe> keys;
    f.ReadStructs(key, keys, [](platform::tween::Keyframe& k, FieldReader& kf) {
        kf.Read("time", k.time);
        kf.Read("value", k.value);
        kf.Read("inTangent", k.inTangent);
        kf.Read("outTangent", k.outTangent);
    });
    out = platform::tween::AnimationCurve(std::move(keys));
}

void RegisterKeys(platform::resources::ComponentRegistry& registry) {
    registry.Register<ChestRoomKeysManager>(
        "Original.ChestRoomKeysManager", [](ChestRoomKeysManager& c, FieldReader& f) {
            f.Read("chestRoomPanel", c.chestRoomPanel);
            f.Read("KeysNeededToOpen", c.KeysNeededToOpen);
            // With 0 here, CanOpenChestRoom would hold for a player without a single key, since 0
            // >= 0.
            if (c.KeysNeededToOpen < 1) f.Error("KeysNeededToOpen", "at least one key opens the room");
        });
    registry.Register<KeyCollectable>("Original.KeyCollectable", [](KeyCollectable& c, FieldReader& f) {
        f.ReadRef("audioSource", c.audioSource);
        f.ReadRef("trigger", c.trigger);
        f.ReadRef("ParticleGetKey", c.ParticleGetKey);
        f.ReadRef("ParticleGlow", c.ParticleGlow);
        f.ReadRef("model", c.model);
        f.Read("spinDegreesPerSecond", c.spinDegreesPerSecond);
    });
    registry.Register<KeyCanvas>("Original.KeyCanvas", [](KeyCanvas& c, FieldReader& f) {
        f.ReadRefs("DisabledKeys", c.DisabledKeys);
        f.ReadRefs("EnableKeys", c.EnableKeys);
        f.ReadRef("Root", c.Root);
        // The lists are matched by position, slot 0 with slot 0, so a difference in length would
        // leave a key without its partner. Three grey keys need exactly three lit ones.
        if (c.DisabledKeys.size() != c.EnableKeys.size())
            f.Error("EnableKeys", "one lit and one grey key per slot");
    });
}

// The panel's own types. The adapter and the view refer to their parts by reference fields, so the
// template decides which objects play each role.
void RegisterRoom(platform::resources::ComponentRegistry& registry) {
    registry.Register<ChestRoomAdapter>("Original.ChestRoomAdapter", [](ChestRoomAdapter& c, FieldReader& f) {
        f.ReadRef("canvasGroup", c.canvasGroup);
        f.ReadRef("chestRoomView", c.chestRoomView);
        f.ReadRef("rvButton", c.rvButton);
        f.ReadRef("noThanksButton", c.noThanksButton);
        f.ReadRef("_rv", c._rv);
        // May be empty as far as this reader is concerned; Show then deals the best reward alone.
        f.ReadStructs("defaultRewards", c.defaultRewards, ReadReward);
        // Stands in as the best reward once no attack or defense upgrade is left to offer. As a
        // gem reward it needs an amount above 0.
        f.ReadStruct("defaultBestReward", c.defaultBestReward, ReadReward);
        f.Read("guysUpgradeIcon", c.guysUpgradeIcon);
        f.Read("attackUpgradeIcon", c.attackUpgradeIcon);
        f.Read("defenseUpgradeIcon", c.defenseUpgradeIcon);
    });
    registry.Register<ChestRoomView>("Original.ChestRoomView", [](ChestRoomView& c, FieldReader& f) {
        f.ReadRef("chestArea", c.chestArea);
        f.ReadRef("keyArea", c.keyArea);
        f.ReadRef("bestRewardArea", c.bestRewardArea);
        f.ReadRef("audioSource", c.audioSource);
        ReadClips(f, "audioClips", c.audioClips);
        f.Read("keysMax", c.keysMax);
        f.Read("chestsMax", c.chestsMax);
        // Show sets the view's keysUsed back to 0 on each opening, and this is the limit that goes
        // with it.
        if (c.keysMax < 1) f.Error("keysMax", "the room needs at least one key");
    });
    registry.Register<RoomChest>("Original.RoomChest", [](RoomChest& c, FieldReader& f) {
        f.ReadRef("closedLook", c.closedLook);
        f.ReadRef("openLook", c.openLook);
        f.ReadRef("contentIcon", c.contentIcon);
        f.ReadRef("contentLabel", c.contentLabel);
    });
    registry.Register<ChestGrid>("Original.ChestGrid",
                                 [](ChestGrid& c, FieldReader& f) { f.ReadRefs("chests", c.chests); });
    registry.Register<KeyRow>("Original.KeyRow",
                              [](KeyRow& c, FieldReader& f) { f.ReadRefs("keys", c.keys); });
    registry.Register<BestRewardArea>("Original.BestRewardArea", [](BestRewardArea& c, FieldReader& f) {
        f.ReadRef("icon", c.icon);
        f.ReadRef("label", c.label);
    });
}

// The tuning is registered as assets and the views as components. The assets form a chain: the
// manager names its EndChestDatas, whose levels name the RewarderGems they give.
void RegisterEndChest(platform::resources::ComponentRegistry& registry) {
    registry.RegisterAsset<RewarderGems>("Original.RewarderGems", [](RewarderGems& r, FieldReader& f) {
        f.Read("icon", r.icon);
        f.Read("quantityMin", r.quantityMin);
        f.Read("quantityMax", r.quantityMax);
        f.Read("rvMultiplicator", r.rvMultiplicator);
        // Equal bounds pass and leave a single quantity: 10 and 10 is accepted, 10 and 5 is
        // reported.
        if (r.quantityMax < r.quantityMin) f.Error("quantityMax", "below quantityMin");
    });
    registry.RegisterAsset<EndChestDatas>("Original.EndChestDatas", [](EndChestDatas& d, FieldReader& f) {
        f.Read("levelUpMinimumXpRequired", d.levelUpMinimumXpRequired);
        // The key is spelled just like the field, and the data has to match it letter for letter.
        f.Read("levelUpMaximumXpRequird", d.levelUpMaximumXpRequird);
        ReadCurve(f, "progressXpCurve", d.progressXpCurve);
        f.ReadStructs("levelRewards", d.levelRewards, [](EndChestDatas::LevelReward& r, FieldReader& rf) {
            // Read as the concrete RewarderGems first, then assigned to the level's own list,
            // which replaces what that list held. Gems are therefore the only kind of reward a
            // chest level can name through this reader.
            std::vector<RewarderGems*> gems;
            rf.ReadAssets("rewards", gems);
            r.rewards.assign(gems.begin(), gems.end());
            if (r.rewards.empty()) rf.Error("rewards", "a chest level needs at least one reward");
        });
        // The requirement divides the chest level by the number of levels and takes a
        // remainder by itself: neither may be 0.
        if (d.levelRewards.empty()) f.Error("levelRewards", "the end chest needs at least one level");
        // One check covers both bounds, so a maximum of 0 is also reported under the minimum's
        // name. Their order is not compared here.
        if (d.levelUpMinimumXpRequired <= 0 || d.levelUpMaximumXpRequird <= 0)
            f.Error("levelUpMinimumXpRequired", "the experience required must be above 0");
    });
    registry.RegisterAsset<EndChestManager>("Original.EndChestManager",
                                            [](EndChestManager& m, FieldReader& f) {
                                                f.ReadAsset("chestDatas", m.chestDatas);
                                                // Runs after the read, so a missing entry and one
                                                // that led to no asset are both caught as null.
                                                if (!m.chestDatas)
                                                    f.Error("chestDatas", "the end chest needs its tuning");
                                            });
    registry.Register<EndChestProgressView>("Original.EndChestProgressView",
                                            [](EndChestProgressView& c, FieldReader& f) {
                                                f.ReadRef("FillImage", c.FillImage);
                                                f.ReadRef("PercentText", c.PercentText);
                                            });
    registry.Register<EndChestView>("Original.EndChestView", [](EndChestView& c, FieldReader& f) {
        // Fills the fields this view shares with the level's other HUD views; the lines below add
        // only what is its own.
        Level::Hud::ReadViewFields(c, f);
        f.ReadRef("Anim", c.Anim);
        f.ReadRef("GreyChestAnim", c.GreyChestAnim);
        f.ReadRef("GoldenChestAnim", c.GoldenChestAnim);
        f.ReadRef("RewardQuantity", c.RewardQuantity);
        f.ReadRef("rvButton", c.rvButton);
        f.ReadRef("noThanksButton", c.noThanksButton);
        f.ReadRef("_rv", c._rv);
    });
    // Ties the level-end progress display to the chest view through references, so both have to be
    // reachable from the template that holds this component.
    registry.Register<EndChestLevelEnd>("Original.EndChestLevelEnd", [](EndChestLevelEnd& c, FieldReader& f) {
        f.ReadRef("progress", c.progress);
        f.ReadRef("progressRoot", c.progressRoot);
        f.ReadRef("chestView", c.chestView);
    });
}

} // namespace

// The one function here visible to other files. Each group registers its own types, and a new
// chest-room type belongs in the group whose templates use it.
void RegisterChestRoomTypes(platform::resources::ComponentRegistry& registry) {
    RegisterKeys(registry);
    RegisterRoom(registry);
    RegisterEndChest(registry);
}

} // namespace Original
