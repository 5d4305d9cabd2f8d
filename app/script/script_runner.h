#pragma once
// Runs a script against a booted headless game.
// Exit status: 0 every expectation held, 1 one failed, 2 the script is unusable.

#include <cstddef>
#include <string>

namespace busway {

class GameRuntime;

inline constexpr size_t kMaxScriptBytes = 4u << 20;

int RunScriptFile(GameRuntime& runtime, const std::string& path);
int RunScriptText(GameRuntime& runtime, const std::string& text);

}  // namespace busway
