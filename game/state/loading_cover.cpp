/*
 * Runs the timed halves of a covered scene change as coroutines that wait in real time.
 */
#include "game/state/loading_cover.h"

#include "engine/core/scene.h"

namespace busway {

Routine LoadingCover::Entry(Ref<GameObject> cover, double seconds) {
  if (cover) cover->SetActive(true);
  co_await WaitForSecondsRealtime{seconds};
  // Tested again because the cover may have been destroyed during the wait.
  if (cover) cover->SetActive(false);
}

Routine LoadingCover::Exit(int targetScene, std::function<void()> beforeLoad, double seconds) {
  co_await WaitForSecondsRealtime{seconds};
  if (beforeLoad) beforeLoad();
  // Resolved after the wait and beforeLoad, so a reload takes whichever scene is active by then.
  int index = targetScene == kReloadActiveScene ? SceneManager::GetActiveScene().buildIndex() : targetScene;
  SceneManager::LoadScene(index);
}

}  // namespace busway
