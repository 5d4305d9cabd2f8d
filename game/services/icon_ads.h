#pragma once
// IconAds: a small cross-promotion icon. Each time it is enabled it shows the
// next icon campaign (the rotation is shared by every icon widget), and it
// pulses gently while shown. A click opens the campaign's store page.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "game/services/cross_promo_data.h"

namespace busway {

class IconAds : public Component {
 public:
  static inline int cpIconIndex = 0;
  static inline std::vector<CPTexture> mList;

  Ref<Image> CPImage;
  CPTexture mData;
  float scale = 1.0f;
  bool tempFlag = false;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void onAdClicked();
};

// One step of the pulse shared with InstallButtonAnimation: the scale moves by
// 0.01 a frame and turns at 0.9 and 1.
void PulseStep(float& scale, bool& tempFlag);

}  // namespace busway
