// The leaderboard's edit button opens the name field on the player's own row, and what is typed
// there is stored as the player's name and shown on the row.
#include "app/GameTypes.h"
#include "original/widgets/EditNameScript.h"
#include "platform/input/Input.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/player/QvPlayerData.h"
#include "tests/support/Headless.h"

using namespace Original::Widgets;

namespace {

// Loads the real leaderboard prefab and edits the player's name through its buttons and typed
// input, as a player would. The game's component types are registered first so that the prefab's
// scripts can be created, and the preference store is reset on both sides of the test because the
// saved name lands there.
class EditNameTemplateTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        platform::storage::PlayerPrefs::Reset();
        app::RegisterGameTypes(platform::resources::ComponentRegistry::Instance());
    }
    void TearDown() override {
        HeadlessTest::TearDown();
        platform::storage::PlayerPrefs::Reset();
    }
};

TEST_F(EditNameTemplateTest, TheLeaderboardsEditButtonEditsThePlayersName) {
    platform::Object* board =
        Engine().Service<platform::resources::Resources>().Instantiate("UI/Original/LeaderBoard");
    ASSERT_NE(board, nullptr);
    Step();
    // The `true` includes inactive objects, which is needed because the board is still hidden at
    // this point.
    auto* editor = board->GetComponentInChildren<EditNameScript>(true);
    ASSERT_NE(editor, nullptr) << "the own row carries the name editor";
    // The panel shows its own row (the board wakes hidden).
    for (platform::Object* o = &editor->GetObject(); o; o = o->Parent())
        o->SetActive(true);
    Step();
    ASSERT_NE(editor->editButton.Get(), nullptr);
    auto* edit = editor->editButton.Get()->GetComponent<platform::ui::Button>();
    ASSERT_NE(edit, nullptr) << "the edit button takes clicks";
    EXPECT_FALSE(editor->Editing());

    edit->OnClick().Invoke();
    ASSERT_TRUE(editor->Editing());
    // Emptied first, so that the typed letters do not join a name already in the field.
    editor->field.Get()->SetValue("");
    auto& input = Engine().Service<platform::input::Input>();
    input.TypeText("Mara");
    // The field takes up typed input during a step, so it has to run before saving.
    Step();
    auto* save = editor->saveButton.Get()->GetComponent<platform::ui::Button>();
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(editor->saveButton.Get()->ActiveSelf());
    save->OnClick().Invoke();
    EXPECT_FALSE(editor->Editing());
    // The name must arrive in three places: the player data, the stored preference and the label
    // on the row.
    EXPECT_EQ(QvPlayerData::username(), "Mara");
    EXPECT_EQ(platform::storage::PlayerPrefs::GetString(QvPlayerDataKeys::username), "Mara");
    EXPECT_EQ(editor->userLabel.Get()->GetText(), "Mara");
}

} // namespace
