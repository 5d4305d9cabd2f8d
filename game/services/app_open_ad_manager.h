#pragma once
// AppOpenAdManager: a self-contained app-open advert component that works
// wherever a scene carries it, apart from the services object: it loads from
// its list of unit ids in order and, on the first run, shows the first advert
// that loads. Its log lines always go out, under their own prefix.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "sdk/ads/ads.h"

namespace busway {

class AppOpenAdManager : public Component {
 public:
  static inline Ref<AppOpenAdManager> instance;
  static AppOpenAdManager* Instance() { return instance.get(); }

  std::vector<std::string> AppOpenID;
  std::shared_ptr<AppOpenAd> ad;
  bool isShowingAd = false;
  bool firstRunOnly = true;
  int appOpenIndex = 0;

  void Start() override;
  void LoadAd();
  bool IsAdAvailable() const { return ad != nullptr; }
  void ShowAdIfAvailable();
  static void Debugger(std::string_view msg);

  void HandleAdDidDismissFullScreenContent();
  void HandleAdFailedToPresentFullScreenContent(const AdError& error);
  void HandleAdDidPresentFullScreenContent();
  void HandleAdDidRecordImpression();
  void HandlePaidEvent(const AdValue& value);

 private:
  void OnLoaded(std::shared_ptr<AppOpenAd> loaded, std::optional<AdError> error);
};

}  // namespace busway
