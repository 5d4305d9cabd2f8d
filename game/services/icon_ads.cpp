/*
 * Shows one campaign per enable, pulses it each frame and opens its store link on a click.
 * OnEnable copies the campaign list from the services object, picks the entry at the shared
 * cpIconIndex and keeps it in mData, which the click handler reads later. The index and list are
 * static, so a registered reset clears them.
 */
#include "game/services/icon_ads.h"

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/static_state.h"
#include "engine/core/transform.h"
#include "engine/ui/sprite.h"
#include "game/services/cs_utility.h"

namespace busway {
namespace {
void RegisterIconReset() {
  static const bool registered = (StaticState::Register("IconAds",
                                                        [] {
                                                          IconAds::cpIconIndex = 0;
                                                          IconAds::mList.clear();
                                                        }),
                                  true);
  (void)registered;
}

void ServicesLog(const std::string& msg) {
  if (CSUtility* services = CSUtility::Instance()) services->log(msg);
}
}  // namespace

// From 1.0 with tempFlag false the scale falls for about ten steps; the first value below 0.9 sets
// the flag, and the scale then climbs until it passes 1.0, which clears it. Between the limits the
// flag is left alone, so the direction holds.
void PulseStep(float& scale, bool& tempFlag) {
  scale += tempFlag ? 0.01f : -0.01f;
  if (scale > 1.0f || scale < 0.9f) tempFlag = scale < 0.9f;
}

void IconAds::OnEnable() {
  RegisterIconReset();
  CSUtility* services = CSUtility::Instance();
  if (!services || !services->EnableCrossPromoIcon) {
    ServicesLog("IconCP is Disabled or Ads are disabled. Cannot Show");
    gameObject()->SetActive(false);
    return;
  }
  const std::vector<CPTexture>* list = services->getIconCPData();
  mList = list ? *list : std::vector<CPTexture>{};
  // Cleared first, so an early return below cannot leave the previous campaign behind for a click.
  mData = CPTexture{};
  if (mList.empty()) {
    ServicesLog("CP Icon Data is Null. Returning");
    gameObject()->SetActive(false);
    return;
  }
  // With three campaigns the index runs 0, 1, 2, and the 3 left by the last increment becomes 0
  // here. The check also covers a list that got shorter since the last enable.
  if (cpIconIndex < 0 || cpIconIndex >= static_cast<int>(mList.size())) cpIconIndex = 0;
  mData = mList[cpIconIndex];
  if (!mData.mTexture) {
    ServicesLog("Cannot Show CP. Texture is Null.");
    return;
  }
  if (CPImage) CPImage->set_sprite(Sprite::Create(mData.mTexture));
  services->logSimpleEvent("CP_Icon_" + mData.id + "_Shown");
  ++cpIconIndex;
}

// tempFlag is kept: if it was true, the next step reaches 1.01 and turns downwards at once.
void IconAds::OnDisable() { scale = 1.0f; }

void IconAds::Update() {
  PulseStep(scale, tempFlag);
  if (scale < 1.1f) transform()->set_localScale({scale, scale, 0.0f});
}

void IconAds::onAdClicked() {
  std::string link = mData.getLink();
  if (IsWebAddress(link)) {
    Application::OpenURL(link);
  } else {
    ServicesLog("CP store link of " + mData.id + " is not an http(s) address; not opened");
  }
  // Logged whether or not the link was opened.
  if (CSUtility* services = CSUtility::Instance()) services->logSimpleEvent("CP_Icon_" + mData.id + "_Clicked");
}

}  // namespace busway
