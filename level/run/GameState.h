#pragma once
// The state of the level in progress, the run loop's own machine beside the game flow's.
#include <string_view>

enum class GameState {
    mainMenu = 0,
    game = 1,
    gameover = 2,
    levelCompleted = 3,
    upgrade = 4,
    loading = 5,
    raiding = 6
};

std::string_view ToString(GameState state);
