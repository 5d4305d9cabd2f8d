/*
 * Forwards scene registration, lookup and loading to the World, and keeps reusable object trees in
 * that world's template scene. Loading by name first turns the name into a build index, then goes
 * through the overload that takes an index. Templates have no table of their own: a template is a
 * root object of the template scene whose name is its key.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/async_operation.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace busway {

Scene::Scene(std::string name, int buildIndex, bool loaded)
    : name_(std::move(name)), buildIndex_(buildIndex), loaded_(loaded) {}
// Defined here, where GameObject is a complete type, because roots_ holds unique_ptrs that must
// delete it.
Scene::~Scene() = default;

void SceneManager::Register(int buildIndex, std::string name, SceneBuilder builder) {
  World::Get().RegisterScene(buildIndex, std::move(name), std::move(builder));
}

bool SceneManager::IsRegistered(int buildIndex) { return World::Get().IsRegistered(buildIndex); }

std::optional<int> SceneManager::FindBuildIndex(std::string_view name) { return World::Get().FindScene(name); }

std::string SceneManager::NameOf(int buildIndex) { return World::Get().SceneName(buildIndex); }

bool SceneManager::LoadScene(int buildIndex) { return World::Get().RequestScene(buildIndex); }

bool SceneManager::LoadScene(std::string_view name) {
  auto index = World::Get().FindScene(name);
  if (!index) {
    Log::Error("Scene '" + std::string(name) + "' is not registered; staying in the current scene");
    return false;
  }
  return LoadScene(*index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  // The operation goes along with the request; if the request is refused, it is dropped and the
  // caller gets null.
  if (!World::Get().RequestScene(buildIndex, op)) return nullptr;
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  auto index = World::Get().FindScene(name);
  if (!index) {
    Log::Error("Scene '" + std::string(name) + "' is not registered; staying in the current scene");
    return nullptr;
  }
  return LoadSceneAsync(*index);
}

Scene& SceneManager::GetActiveScene() { return World::Get().activeScene(); }
int SceneManager::sceneCountInBuildSettings() { return World::Get().sceneCount(); }

GameObject* Templates::Find(const std::string& key) {
  for (auto& root : World::Get().templateScene().roots()) {
    if (root->name() == key) return root.get();
  }
  return nullptr;
}

GameObject* Templates::Get(const std::string& key, const std::function<void(GameObject&)>& build) {
  if (GameObject* cached = Find(key)) return cached;
  GameObject* root = GameObject::Create(key, &World::Get().templateScene());
  // Runs only on a miss: later calls with the same key return the cached tree and ignore their
  // build argument.
  build(*root);
  return root;
}

int Templates::Release(std::string_view prefix, const std::vector<std::string>& keep) {
  // Collected first, since destroying a template changes the roots being walked. With prefix
  // "level/" and keep {"level/2"}, the keys "level/1", "level/2" and "bus" lose only "level/1",
  // and the result is 1.
  std::vector<GameObject*> doomed;
  for (auto& root : World::Get().templateScene().roots()) {
    const std::string& key = root->name();
    if (key.compare(0, prefix.size(), prefix) != 0) continue;
    if (std::find(keep.begin(), keep.end(), key) != keep.end()) continue;
    doomed.push_back(root.get());
  }
  // Templates never woke, so this runs no hooks; it frees the tree and its assets.
  for (GameObject* t : doomed) World::Get().DestroyNow(t);
  return static_cast<int>(doomed.size());
}

}  // namespace busway
