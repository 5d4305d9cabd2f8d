#pragma once
// Two field-less components bound to buttons: load a scene, quit the game.

#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/scene.h"

namespace busway {

class SceneLoader : public Component {
 public:
  void LoadScene(int index) { SceneManager::LoadScene(index); }
};

class Exit : public Component {
 public:
  void exit() { Application::Quit(); }
};

}  // namespace busway
