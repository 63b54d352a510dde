/*
 * Tests how a look dresses itself from attack and defense levels, and the short animations that go
 * with it. Most tests take a look straight from its template, call Setup and then read which parts
 * are shown, their tint or their scale. The bounce test needs a whole unit, because the bounce
 * comes with the unit's reset. Setup is called repeatedly on one look, so each call has to undo
 * what the last one left.
 */
#include "tests/crowd/looks/LooksFixture.h"

#include "crowd/units/SpawnAnimation.h"

namespace {

using Crowd::AppearanceScript;
using looks_test::LooksTest;

constexpr const char* kPlain = "Looks/GoodGuyLook";
constexpr const char* kCute = "Looks/GoodGuyCuteLook";

class Appearance : public LooksTest {
protected:
    // The path must name a template with an AppearanceScript on its root object, as the result is
    // used without a further check.
    AppearanceScript& Look(const char* path) {
        platform::Object* o = Engine().Service<platform::resources::Resources>().Instantiate(path);
        EXPECT_NE(o, nullptr) << path;
        return *o->GetComponent<AppearanceScript>();
    }
    // A missing part gives a default colour instead of a failure of its own.
    static platform::Color Tint(AppearanceScript& look, std::string_view path) {
        const platform::render::MeshRenderer* r = Part(look, path);
        return r ? r->Tint() : platform::Color{};
    }
};

TEST_F(Appearance, LevelsShowTheMatchingWeaponArmourHelmetAndShield) {
    struct Case {
        int attack, defense;
        bool good;
        // Needed in every row: unlike the pieces below, it is compared without a null check.
        const char* weapon;
        const char* armor;  // the one armour piece shown, or none
        const char* helmet; // likewise
        const char* shield;
    };
    // Weapons repeat every three attack levels: 59 mod 3 is 2, the spear. For own units defense
    // goes to armour, helmet and shield in turn, so 1 gives only armour and 3 gives one of each.
    // Enemies need more: 4 shows nothing, 15 shows the first piece of each family.
    const Case cases[] = {
        {0, 0, true, "WeaponArm/Sword", nullptr, nullptr, nullptr},
        {1, 1, true, "WeaponArm/Axe", "Armor1", nullptr, nullptr},
        {2, 3, true, "WeaponArm/Spear", "Armor1", "Helmet1", "Shield1"},
        {3, 17, true, "WeaponArm/Sword", "Armor2", "Helmet2", "Shield1"},
        {59, 60, true, "WeaponArm/Spear", "Armor4", "Helmet4", "Shield4"},
        {4, 4, false, "WeaponArm/Axe", nullptr, nullptr, nullptr},
        {4, 15, false, "WeaponArm/Axe", "Armor1", "Helmet1", "Shield1"},
    };
    const char* families[3][4] = {{"Armor1", "Armor2", "Armor3", "Armor4"},
                                  {"Helmet1", "Helmet2", "Helmet3", "Helmet4"},
                                  {"Shield1", "Shield2", "Shield3", "Shield4"}};
    // One look serves all rows, so a row also checks that the pieces of the row before are hidden
    // again, as when 59/60 is followed by an enemy with no pieces.
    AppearanceScript& look = Look(kPlain);
    for (const Case& c : cases) {
        look.Setup(c.attack, c.defense, c.good, false);
        SCOPED_TRACE(testing::Message()
                     << "attack " << c.attack << " defense " << c.defense << (c.good ? " own" : " enemy"));
        for (const char* w : {"WeaponArm/Sword", "WeaponArm/Axe", "WeaponArm/Spear"})
            EXPECT_EQ(Shown(look, w), std::string_view(w) == c.weapon) << w;
        EXPECT_EQ(look.ActiveWeapon(), Part(look, c.weapon));
        const char* expected[3] = {c.armor, c.helmet, c.shield};
        for (int f = 0; f < 3; ++f)
            for (const char* piece : families[f])
                EXPECT_EQ(Shown(look, piece), expected[f] && std::string_view(piece) == expected[f]) << piece;
    }
}

TEST_F(Appearance, OwnUnitsWearTierColoursAndEnemiesGetTheirTemplateColoursBack) {
    AppearanceScript& look = Look(kPlain);
    // Read before the first Setup, which tints the piece; later the template colour could no
    // longer be told from the look.
    const platform::Color templateArmor = Tint(look, "Armor2");
    // Defense 17: armour and helmet tier 6 (piece 2, colour 0), shield tier 5 (piece 1, colour 4).
    look.Setup(3, 17, true, false);
    EXPECT_EQ(Tint(look, "Armor2"), look.materials[0]);
    EXPECT_EQ(Tint(look, "Helmet2"), look.materials[0]);
    EXPECT_EQ(Tint(look, "Shield1"), look.materials[4]);
    // Attack 3 with three weapons: second round, colour 1 on every weapon part.
    EXPECT_EQ(Tint(look, "WeaponArm/Sword"), look.materials[1]);
    look.Setup(3, 17, false, false);
    EXPECT_EQ(Tint(look, "Armor2"), templateArmor);
}

TEST_F(Appearance, PiecesAreLeftAsTheyAreWithoutCuteBodiesUnlessTheLookAsksForThem) {
    QvGameGlobals::cuteBody = false;
    AppearanceScript& look = Look(kPlain);
    // Defense 3 would normally show the first helmet, so its absence comes from the missing cute
    // body and not from the level.
    look.Setup(0, 3, true, false);
    EXPECT_FALSE(Shown(look, "Helmet1"));
    look.Setup(0, 3, true, true); // a boss body wears its pieces anyway
    EXPECT_TRUE(Shown(look, "Helmet1"));
}

TEST_F(Appearance, AnUpgradedPiecePopsAndSettlesBackToItsScale) {
    AppearanceScript& look = Look(kPlain);
    // This first Setup puts on the pieces for defense 3, so that the later one is an upgrade of a
    // helmet already worn.
    look.Setup(0, 3, true, false);
    platform::render::MeshRenderer* helmet = Part(look, "Helmet1");
    ASSERT_NE(helmet, nullptr);
    const platform::Vec3 origin = helmet->GetTransform().LocalScale();
    // Defense 5: 5 mod 3 is 2, so the helmet (tier 2 now) is the piece that changed.
    look.UpgradedDefense = true;
    look.Setup(0, 5, true, false);
    // The flag works once: Setup uses it up, so a later Setup does not pop the piece again.
    EXPECT_FALSE(look.UpgradedDefense);
    EXPECT_EQ(look.Popping(2), helmet);
    // Four frames in, the piece must be at least 5 percent larger than normal; 0.3 s later the pop
    // must be over and the scale exactly restored.
    Step(4);
    EXPECT_GT(helmet->GetTransform().LocalScale().x, origin.x * 1.05f);
    StepSeconds(0.3);
    EXPECT_EQ(look.Popping(2), nullptr);
    EXPECT_FLOAT_EQ(helmet->GetTransform().LocalScale().x, origin.x);
}

TEST_F(Appearance, TheLookBouncesWhenItsUnitIsReset) {
    Crowd::GuyController* guy = Dressed("GoodGuy", kPlain, kCute);
    ASSERT_NE(guy, nullptr);
    AppearanceScript* look = LooksOf(*guy).Current();
    auto* bounce = look->GetObject().GetComponent<Crowd::SpawnAnimation>();
    ASSERT_NE(bounce, nullptr);
    EXPECT_TRUE(bounce->Playing());
    // No frame has run since the unit was dressed, so the bounce has to enlarge the look at once,
    // not on its first update.
    EXPECT_GT(look->GetTransform().LocalScale().x, 1.0f);
    StepSeconds(bounce->duration + 0.05);
    EXPECT_FALSE(bounce->Playing());
    EXPECT_FLOAT_EQ(look->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(Appearance, EveryLookTemplateLoadsCleanly) {
    auto& resources = Engine().Service<platform::resources::Resources>();
    for (const char* path :
         {"Looks/GoodGuyLook", "Looks/GoodGuyCuteLook", "Looks/GoodArcherLook", "Looks/GoodArcherCuteLook",
          "Looks/LargeKnightLook", "Looks/BadGuyLook", "Looks/BadGuyCuteLook", "Looks/BadArcherLook",
          "Looks/BadArcherCuteLook", "Looks/BadBossLook", "UI/OverlayHealth"}) {
        platform::Object* o = resources.Instantiate(path);
        EXPECT_NE(o, nullptr) << path;
    }
    // A non-null object only shows that something was made. The error count also catches problems
    // that were logged while loading.
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0);
}

} // namespace
