#pragma once
// AdMobManager: the self-contained advertising component of older builds.
// Placed in a scene it becomes a singleton that survives scene changes,
// starts the ad network with a consent flag and serves a banner, a large
// banner, interstitials, rewarded videos and (optionally) rewarded
// interstitials. Each kind walks its list of unit ids in order until one
// loads. Nothing else in the game calls it; it works wherever it is placed.
//
// Threads: load completions and advert events arrive on the network's thread.
// Reward callbacks only raise the atomic flags; everything else is posted to
// the main thread and dropped if this component or that advert is gone by
// then. Rewards reach the game from Update, on the main thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/services/facade/i_rewarded_interstitial_handler.h"
#include "sdk/ads/ad_position.h"
#include "sdk/ads/ad_request.h"
#include "sdk/ads/ad_size.h"

namespace busway {

class BannerView;
class InterstitialAd;
class RewardedAd;
class RewardedInterstitialAd;
struct AdError;

enum class BannerStatus : int32_t { Showing = 0, Hiding = 1 };

class AdMobManager : public Component {
 public:
  using Callback = std::function<void()>;
  static constexpr std::string_view TAG = "Ozmet Plugin:: AdMobManager:: ";

  AdMobManager();
  ~AdMobManager() override;

  static inline Ref<AdMobManager> adManager;
  // The singleton; when none is registered, one found in the loaded scenes is
  // registered (and survives scene changes). May be null.
  static AdMobManager* sharedManager();

  // ---- configuration ---------------------------------------------------------
  Callback RewardHandle;
  std::string AppID;
  std::vector<std::string> interID, bannerID, BigBannerID, rewardedID;
  bool isRewardedInterRequired = false;
  std::vector<std::string> rewardedInterstitialID;

  // ---- runtime state -----------------------------------------------------------
  std::shared_ptr<InterstitialAd> interstitial;
  std::shared_ptr<BannerView> bannerView, largeBannerView;
  std::shared_ptr<RewardedAd> rewardedAd;
  std::shared_ptr<RewardedInterstitialAd> rewardedInterstitialAd;
  BannerStatus bannerStatus = BannerStatus::Hiding, largeBannerStatus = BannerStatus::Hiding;
  bool consent = false;
  bool isInitialized = false;
  std::atomic<bool> isRewarded{false};
  std::atomic<bool> isRewardedInterClosed{false};
  std::atomic<bool> isRewardedInterReward{false};
  int32_t interIndex = 0, rewardedIndex = 0, bannerIndex = 0, BigBannerIndex = 0, rewardedInterIndex = 0;
  bool isInterLoading = false, isRewardedLoading = false, isBannerLoading = false, isBigBannerLoading = false,
       isRewardedInterLoading = false;
  AdSize bannerAdSize = AdSize::Banner(), largeBannerAdSize = AdSize::MediumRectangle();
  AdPosition bannerAdPosition = AdPosition::Top, largeBannerAdPosition = AdPosition::Top;

  bool IsInitialized() const { return isInitialized; }

  // ---- hooks -------------------------------------------------------------------
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // ---- start ---------------------------------------------------------------------
  void initializeAds(bool consent, Callback callBack);
  void OnInitSuccess();

  // ---- showing ---------------------------------------------------------------------
  void ShowBannerAd(AdSize size, AdPosition position);
  void ShowLargeBannerAd(AdSize size, AdPosition position);
  void HideBannerAd();
  void HideLargeBannerAd();
  void HideAllBannerAds();
  void ShowInterstitialAd();
  bool isInterstitialAdAvailable();
  void ShowRewardedAd(Callback callBack);
  bool isRewardedAdAvailable();
  // A handler that is also a scene object is held weakly (a destroyed one is
  // skipped); any other handler must outlive the advert.
  void ShowRewardedInterstitialAd(IRewardedInterstitialHandler* handler);
  bool isRewardedInterstitialAdAvailable();

  // ---- loading (the waterfall) ----------------------------------------------------------
  void LoadBannerAd(AdSize size, AdPosition position);
  void LoadBannerAd(int32_t index);
  void LoadLargeBannerAd(AdSize size, AdPosition position);
  void LoadLargeBannerAd(int32_t index);
  void LoadInterstitialAd();
  void LoadInterstitialAd(int32_t index);
  void LoadRewardedAd();
  void LoadRewardedAd(int32_t index);
  void LoadRewardedInterstitial();
  void LoadRewardedInterstitial(int32_t index);

  void log(std::string_view msg) const;

 private:
  // The banner pair shares one code path; `large` picks the fields.
  struct BannerSlot;
  BannerSlot Slot(bool large);
  void ShowBanner(bool large, AdSize size, AdPosition position);
  void HideBanner(bool large);
  void LoadBanner(bool large, int32_t index, bool firstAttempt);
  void OnBannerLoaded(bool large, const std::shared_ptr<BannerView>& view);
  void OnBannerFailed(bool large, const std::shared_ptr<BannerView>& view, const AdError& error);
  void DropBanner(bool large);
  void DropInterstitial();
  void DropRewarded();
  void DropRewardedInterstitial();
  // The three full-screen kinds share one waterfall path; Kind<Ad> names the
  // fields and texts of one, and Keep takes a loaded advert of that kind.
  template <class Ad>
  struct Kind;
  template <class Ad>
  Kind<Ad> KindOf();
  template <class Ad>
  void StartLoading();
  // Whether one is loaded; if not, a load starts. `name` starts the log line
  // when the network is not up yet.
  template <class Ad>
  bool Available(const char* name);
  template <class Ad>
  void LoadUnit(int32_t index);
  template <class Ad>
  void OnUnitLoaded(int32_t index, std::shared_ptr<Ad> ad, const std::optional<AdError>& error);
  void Keep(const std::shared_ptr<InterstitialAd>& ad);
  void Keep(const std::shared_ptr<RewardedAd>& ad);
  void Keep(const std::shared_ptr<RewardedInterstitialAd>& ad);
  void AttachRewardedInterstitialHandlers(const std::shared_ptr<RewardedInterstitialAd>& ad);
  AdRequest NpaRequest() const;
  static void Say(std::string_view msg);

  Ref<AdMobManager> self_;
  IRewardedInterstitialHandler* _rewardedInterHandler = nullptr;
  Ref<Object> rewardedInterHandlerLife_;  // set when the handler is a scene object
  bool rewardedInterHandlerIsObject_ = false;
};

}  // namespace busway
