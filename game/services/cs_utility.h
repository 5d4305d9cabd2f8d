#pragma once
// CSUtility: the one long-lived services object. Created in the first-run
// scene, it survives scene changes and owns everything that talks to the
// advertising network, the remote configuration and analytics: consent, test
// mode, the unit ids, every loaded advert, the pacing clock, the
// cross-promotion campaigns and the remote switches.
//
// The implementation is split by concern:
//   cs_utility.cpp               registration, per-frame reward hand-over, log
//   cs_utility_config.cpp        the editor values from data/config.json
//   cs_utility_remote.cpp        defaults, fetch, activation, remote getters
//   cs_utility_init.cpp          initCSUtility / initAdsSDKs
//   cs_utility_interstitial.cpp  interstitials and pacing
//   cs_utility_banner.cpp        the simple and the big banner
//   cs_utility_rewarded.cpp      rewarded video and rewarded interstitial
//   cs_utility_open_ad.cpp       app-open adverts and leaving the first scene
//   cs_utility_cross_promo.cpp   the full-screen cross-promotion advert
//   cs_utility_analytics.cpp     analytics events
//
// Threads: advert, remote-configuration and download completions arrive on
// other threads. Everything they do is posted to the main thread (OnMain) and
// runs only if this component is still alive by then; rewards are handed to
// the game in the per-frame step (RewardLedger).
//
// Every advert kind walks its three unit ids through one AdWaterfall, with
// its own log lines (WaterfallTexts beside each kind's code).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/services/ads/ad_waterfall.h"
#include "game/services/ads/on_main.h"
#include "game/services/ads/reward_ledger.h"
#include "game/services/cross_promo_data.h"
#include "game/services/rewarded_offer_dialog.h"
#include "sdk/ads/ads.h"
#include "sdk/net/fetch.h"
#include "sdk/remoteconfig/config_value.h"
#include "sdk/remoteconfig/default_value.h"
#include "sdk/remoteconfig/dependency_status.h"

namespace busway {

class CpImageFetcher;
struct ConfigFetchResult;

class CSUtility : public Component {
 public:
  using Callback = std::function<void()>;

  CSUtility();
  ~CSUtility() override;
  CSUtility(const CSUtility&) = delete;
  CSUtility& operator=(const CSUtility&) = delete;

  // ---- static state ----------------------------------------------------------
  static inline Ref<CSUtility> _Instance;
  static inline bool EnableTestMode = false;
  // The registered instance, found in the loaded scenes when none is
  // registered yet (and then marked to survive scene changes). May be null.
  static CSUtility* Instance();

  // ---- configuration (editor values; LoadConfig reads them) -------------------
  std::string sdkVersion = "4.0";
  std::string SplashSceneName;
  std::string MainMenuSceneName;
  bool GetValuesFromFirebase = true;
  bool EnableLogs = true;
  bool UseTrippleIDs = true;
  bool DoubleBannerAds = false;
  bool EnableOpenAds = true;
  bool EnableCrossPromo = true;
  bool EnableCrossPromoIcon = true;
  int32_t CrossPromoCount = 2;
  bool EnableBannerOnInit = false;
  bool EnableRewardedInterestitial = true;
  std::string OpenAdIDHigh, OpenAdIDMed, OpenAdIDLow;
  std::string SimpleBannerIdHigh, SimpleBannerIdMed, SimpleBannerIdLow;
  std::string BigBannerIdHigh, BigBannerIdMed, BigBannerIdLow;
  std::string InterestitialIdHigh, InterestitialIdMed, InterestitialIdLow;
  std::string RewardedVideoIdHigh, RewardedVideoIdMed, RewardedVideoIdLow;
  std::string RewardedInterestitialIdHigh, RewardedInterestitialIdMed, RewardedInterestitialIdLow;
  // The store's app-details page that campaign links are built on.
  std::string StoreAddress = "https://play.busway.example/store/apps/details";

  // Full-screen cross-promotion presentation.
  Ref<GameObject> CPInter;
  Ref<Image> CPImage;
  Ref<GameObject> CPImageClickable;  // carries the Button wired to onAdCPClicked
  Ref<GameObject> crossImage;
  Ref<GameObject> CrossAdTimer;
  Ref<Text> timerText;
  Ref<Button> CPAdClose;
  int32_t CpInterIndex = 0;
  Ref<GameObject> OpenAdBG;

  // ---- runtime state -----------------------------------------------------------
  bool _Consent = true;
  bool AdsSDKInitialized = false;
  bool _FirebaseOkToUse = false;
  std::shared_ptr<BannerView> SimplebannerView, BigBannerView;
  int32_t currentBannerID = 1, currentBigBannerID = 1;
  bool bannerCalledBeforeInit = false;
  std::shared_ptr<InterstitialAd> interstitial;
  int32_t currrentInterID = 1;
  std::optional<AdRequest> SimpleBannerRequest, Interrequest, BigBannerRequest, RewardedInterRequest;
  int32_t adCounter = 0;
  std::shared_ptr<RewardedAd> rewardedVideoAd;
  int32_t currentRewardedAdID = 1;
  std::optional<AdRequest> RewardedAdRequest;
  std::shared_ptr<RewardedInterstitialAd> rewardedInterstitialAd;
  int32_t currentRewardedInterID = 1;
  AdSize CurrentSimpleBannerSize = AdSize::Banner();
  int32_t CurrentSimpleBannerPosition = 0;
  int32_t CurrentBigBannerPosition = 4;
  ConfigDefaults defaults;
  bool AdShowingAtTheMoment = false;
  bool logOnce = true;
  bool EnableQualityControl = false;
  std::string SDK_CP_Data;
  std::shared_ptr<AppOpenAd> Openad;
  bool isShowingOpenAd = false;
  std::atomic<bool> OpenAdDismissed{false};
  int32_t CurrentOpenAdID = 1;
  std::string _OpenAdID;
  double loadTime = 0.0;         // UTC seconds
  double lastAdShownTime = 0.0;  // UTC seconds: the pacing clock
  bool ShowMultipleOpenAds = true;
  RoutineHandle AdWaitCoroutine;
  bool openAdIsShownOnceOnStart = false;
  int32_t adTimerInter = 30;
  Ref<RewardedOfferDialog> rewardedInter;
  std::function<void(ConfigDefaults&)> customRemoteValuesFuntion;
  Callback SDKInitSuccessCallback;
  bool CurrentBannerTypeIsAdaptive = false;
  std::string currentRewardVideoAdID;
  bool cpHasFailed = false;
  Callback rewardedInterNotCompletedCallBack, rewardedInterCompletedCallBack;
  std::vector<CPTexture> interCPFinalData, IconCPFinalData;
  bool CPDataReady = false;
  bool bannerBeingShown = false, BigbannerBeingShown = false;
  bool CpClosedBannerWasBeingShown = false, CpClosedBigBannerWasBeingShown = false;
  bool CPisBeingShown = false;
  std::optional<CPTexture> interTexture, IconTexture;
  int32_t timer = 0;

  // A full-screen advert (interstitial, rewarded, app-open or our own) is on
  // screen or on its way there. No other full-screen advert opens meanwhile.
  bool FullScreenAdUp() const;

  // ---- constants -----------------------------------------------------------------
  static constexpr double kForegroundGapSeconds = 30.0;
  static constexpr double kOpenAdLifetimeHours = 4.0;
  static constexpr double kOpenAdShowDelay = 0.2;
  static constexpr double kFirstSceneWaitSeconds = 7.0;
  static constexpr double kCacheExpirationSeconds = 12 * 3600.0;
  static constexpr const char* kLogPrefix = "CustomUtilitiesSettings: ";

  // ---- hooks -----------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // ---- configuration file (cs_utility_config.cpp) ------------------------------------
  // Reads the editor values from a JSON file. A missing or malformed file, or a
  // member of the wrong type, is logged with the file and member; the values
  // already held stay in force. False when the file could not be used at all.
  // Either way a scene name the roster does not hold is replaced by the
  // roster's scene 0 (splash) or 1 (main menu), with a warning.
  bool LoadConfig(const std::string& path);

  // ---- bootstrap and remote configuration (cs_utility_remote.cpp, _init.cpp) ---------
  void initCSUtility(bool PersonalizedContent, AdSize DefaultBannerSize, int DefaultBannerPosition,
                     bool isDefaultBannerAdaptive);
  void initAdsSDKs();
  void InitializeFirebase();
  void FetchComplete(const ConfigFetchResult& fetchTask);
  void setCustomRemoteValues(std::function<void(ConfigDefaults&)> _customRemoteValuesFuntion);
  void setSDKInitCallback(Callback _sdkInitCallBack);
  ConfigValue getRemoteValue(const std::string& key);
  int64_t getRemoteLong(const std::string& key, int64_t DefaultValue);
  bool getRemoteValuebool(const std::string& key, bool DefaultValue);
  double getValueDouble(const std::string& key, double DefaultValue);
  std::string getValueString(const std::string& key, const std::string& DefaultValue);
  void log(std::string_view msg);

  // ---- interstitials (cs_utility_interstitial.cpp) --------------------------------------
  void ShowInterestitial();
  void loadInterestitials();
  bool canShowInterBecauseOfTimeCheck();

  // ---- banners (cs_utility_banner.cpp) ----------------------------------------------------
  void ShowBanner(AdSize adSize, int bannerPosition, bool isBannerAdaptive);
  void hideBanner();
  void showBigBanner(int bigBannerPosition);
  void hideBigBanner();
  bool canShowDoubleBanners() const { return DoubleBannerAds; }
  // Full-screen adverts take wanted banners down and put them back afterwards.
  void TakeDownBanners();
  void RestoreBanners();

  // ---- rewarded (cs_utility_rewarded.cpp) ---------------------------------------------------
  void showRewardedVideoAds(Callback rewardedAdCompleted, Callback rewardedFailedCallback = nullptr);
  bool isRewardedVideoAdAvailable() const;
  void loadRewardedVideoAds();
  void showRewardedIntertitial(Callback rewardedInterestitalCompleted, Callback rewardedInterestitalNotCompleted,
                               Callback rewardedInterFailedCallback);
  void showRewardedIntertitial(Callback rewardedInterestitalCompleted, std::string mesg, bool IsshowIntersitial);
  bool isRewardedIntertitialAvailable() const;
  void loadRewardedInterestitial();

  // ---- app-open adverts (cs_utility_open_ad.cpp) ---------------------------------------------
  void showOpeanAdOnStartup();
  void LoadOpenAd();
  bool IsOpenAdAvailable();
  void showOpenAd();
  void showOpenAdInternal();
  bool shouldShowOpenAdOnAppStateChanged();
  void OnAppStateChanged(AppVisibility state);
  Routine MaxWaitToSwitchScenes();
  void HandleAdDidPresentFullScreenContent();
  void HandleAdDidDismissFullScreenContent();
  void HandleAdFailedToPresentFullScreenContent(const AdError& args);
  void HandleAdDidRecordImpression();
  void HandlePaidEvent(const AdValue& args);

  // ---- cross-promotion (cs_utility_cross_promo.cpp) ---------------------------------------------
  void fetchCPData();
  Routine setCPTexture(std::string url, std::function<void(std::shared_ptr<const Texture>)> callback);
  void showCPAd();
  // The icon campaigns, or null when there are none.
  const std::vector<CPTexture>* getIconCPData() const;
  void onAdCPShown();
  void onCPAdClosed();
  void onAdCPClicked();
  Routine startAdCloseTimer();
  // Limits on campaign picture downloads (size, time, redirects); the folder
  // asset:// links are read from defaults to Application::setting("assets").
  void set_imageFetchLimits(const FetchLimits& limits);
  void set_imageAssetFolder(std::string folder);

  // ---- analytics (cs_utility_analytics.cpp) ---------------------------------------------------
  void logSimpleEvent(const std::string& eventName);
  void logParameterizedEvent(const std::string& eventName, const std::string* parameterName,
                             const std::string& parameterValue);

 private:
  void ApplyTestIds();
  void LoadMainMenu(bool onlyFromSplash);
  bool InSplashScene() const;
  std::string UnitFor(int32_t& index, const std::string& high, const std::string& med, const std::string& low);
  // The walk over a kind's three ids (`index` counts 1, 2, 3) after the load
  // of `index` failed: loads the next, or logs that the walk ended (false).
  bool NextUnit(const WaterfallTexts& texts, int32_t& index, const std::function<void()>& load, bool walks);
  // A full-screen kind's load answer: `keep` takes the advert that loaded;
  // a failure is logged (with the network's message, if it sent one) and
  // the kind's walk goes on.
  struct AnswerLines {
    const char* loaded;
    const char* failed;
  };
  void AnswerLoad(bool loaded, const std::optional<AdError>& error, AnswerLines lines,
                  const std::function<void()>& keep, const WaterfallTexts& walk, int32_t& index, const std::function<void()>& reload);
  // The opened and closed handlers every full-screen kind shares: the pacing
  // clock, one full-screen advert at a time, and the reload on close (with
  // the kind's index back at its first id). A ticket, if any, hears the close.
  struct ShowLines {
    const char* opened;
    const char* closed;
  };
  void AttachShowHandlers(const std::shared_ptr<FullScreenAd>& ad, ShowLines lines, int32_t CSUtility::*index,
                          void (CSUtility::*reload)(), std::shared_ptr<RewardTicket> ticket);
  AdRequest NpaRequest() const;
  void AttachInterstitialHandlers(const std::shared_ptr<InterstitialAd>& ad);
  void AttachRewardedHandlers(const std::shared_ptr<RewardedAd>& ad);
  void AttachRewardedInterHandlers(const std::shared_ptr<RewardedInterstitialAd>& ad);
  void AttachBannerHandlers(const std::shared_ptr<BannerView>& view, bool big);
  void OnInterstitialLoaded(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error);
  void OnRewardedLoaded(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error);
  void adLoadCallback(std::shared_ptr<RewardedInterstitialAd> ad, std::optional<AdError> error);
  void OnOpenAdLoaded(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error);
  void OnBannerFailed(bool big, const AdError& error);
  void OnAdsSdkInitialized();
  void ApplyRemoteValues();
  bool ReadRemoteFlag(std::string_view key, bool current);
  int32_t ReadRemoteInt(std::string_view key, int32_t current, int64_t min, int64_t max);
  void AddCampaigns(const std::vector<CPData>& records, bool icons);
  void WireCrossPromoButtons();
  bool ReadConfigFile(const std::string& path);
  void CheckSceneNames(const std::string& path);

  Ref<CSUtility> self_;
  std::unique_ptr<CpImageFetcher> downloader_;
  uint64_t interLoads_ = 0;    // interstitial loads started, to merge a doubled restart
  uint64_t cpGeneration_ = 0;  // downloads of an earlier fetchCPData are dropped
  int appStateSubscription_ = 0;
  std::vector<int> openAdHandlerIds_;
  std::shared_ptr<AppOpenAd> openAdWithHandlers_;

  // The full-screen advert asked to show whose close (or failure to show) has
  // not come back yet; a load never destroys it, or its close would never come.
  std::shared_ptr<FullScreenAd> onScreen_;
  bool openAdShowPending_ = false;  // between showOpenAd and the advert's show
  void ShowFullScreen(const std::shared_ptr<FullScreenAd>& ad);
  void FullScreenEnded(const FullScreenAd* ad);
  // The held advert's account, made when it loaded.
  std::shared_ptr<RewardTicket> rewardedVideoTicket_, rewardedInterTicket_;
  // Shown and not yet fully handed over; late events still find them.
  RewardLedger rewards_;
  // Rewarded requests made while another full-screen advert was up: served,
  // in order, once the screen is free.
  std::vector<Callback> waitingRewardedShows_;
  int rewardedVideoLoadsInFlight_ = 0;
};

}  // namespace busway
