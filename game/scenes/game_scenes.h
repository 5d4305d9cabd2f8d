#pragma once
// The scene roster: build index, name and the builder that lays the scene out.

#include <string_view>

namespace busway {

inline constexpr int kFirstRunScene = 0;
inline constexpr int kMainMenuScene = 1;
inline constexpr int kGameplayScene = 2;
inline constexpr std::string_view kFirstRunSceneName = "FirstRun";
inline constexpr std::string_view kMainMenuSceneName = "MainMenu";
inline constexpr std::string_view kGameplaySceneName = "Gameplay";

// Registers scenes 0, 1 and 2 with the world.
void RegisterGameScenes();

void BuildFirstRunScene();
void BuildMainMenuScene();
void BuildGameplayScene();

}  // namespace busway
