#pragma once
// ChangeFloor: the gameplay floor's look, one of six, kept in "Current Floor"
// and moved on to the next each time a level numbered a multiple of three is
// started (restarts included).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"

namespace busway {

class ChangeFloor : public Component {
 public:
  static constexpr int32_t kFloorCount = 6;

  std::vector<std::shared_ptr<Material>> floorMat;
  Ref<GameObject> Floor;
  int32_t CurFloor = 0;

  void Start() override;
  void RemapRefs(const RefRemap& remap) override { remap(Floor); }

 private:
  void ShowFloor();
};

}  // namespace busway
