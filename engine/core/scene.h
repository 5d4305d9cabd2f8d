#pragma once
// Scenes: a set of root objects, built by a registered builder and identified by
// build index and name. Loading takes effect at the next frame.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace busway {

class AsyncOperation;
class GameObject;

class Scene {
 public:
  Scene(std::string name, int buildIndex, bool loaded);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  // Objects of a loaded scene get their hooks; template storage is never loaded.
  bool isLoaded() const { return loaded_; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

 private:
  friend class World;
  friend class GameObject;
  friend class Transform;
  std::string name_;
  int buildIndex_;
  bool loaded_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
 public:
  static void Register(int buildIndex, std::string name, SceneBuilder builder);
  static bool IsRegistered(int buildIndex);
  // The roster by name: the build index of a registered scene, and back.
  static std::optional<int> FindBuildIndex(std::string_view name);
  static std::string NameOf(int buildIndex);  // "" when nothing is registered there
  // Both refuse unknown scenes with an error line; the current scene stays.
  static bool LoadScene(int buildIndex);
  static bool LoadScene(std::string_view name);
  // Completes in a later frame; empty on an unknown scene.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  static Scene& GetActiveScene();
  static int sceneCountInBuildSettings();
};

// Level and vehicle templates: built on first use outside every scene, cached
// until released (or for the life of the world), copied with
// GameObject::Instantiate.
class Templates {
 public:
  static GameObject* Get(const std::string& key, const std::function<void(GameObject&)>& build);
  static GameObject* Find(const std::string& key);
  // Frees the cached templates whose keys start with `prefix`, except `keep`:
  // copies already made stay as they are. Returns how many went.
  static int Release(std::string_view prefix, const std::vector<std::string>& keep = {});
};

}  // namespace busway
