#pragma once
// MainMenuScript: the controller of the main menu. It moves the player from
// the main panel to the mode selection and on to one level panel per mode,
// opens the settings and the quit panel, switches the sound, opens the store
// and policy pages, pays 100 coins for a watched rewarded video and covers
// the first two seconds of the scene.
//
// When the scene starts it loads the stored progress into GameConstants (the
// three unlocked counts, never below 1, and the vehicle), shows a banner and
// hides the lock overlays (child 1) of every unlocked level button. The sound
// switch is stored ("MenuSoundOn"), so the indicators and the menu music
// follow it whenever the menu is entered.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace busway {

class MainMenuScript : public Component {
 public:
  static constexpr int kCoinReward = 100;

  // ---- configuration ---------------------------------------------------------
  Ref<GameObject> GarageCamera;
  Ref<GameObject> quitPanel;
  Ref<GameObject> loadingCanvas;
  std::vector<Ref<GameObject>> level;         // Classic level buttons, level 1 first
  std::vector<Ref<GameObject>> proLevel;
  std::vector<Ref<GameObject>> ReverseLevel;
  Ref<GameObject> SoundManager;               // the click source and the sound manager
  Ref<GameObject> Mainmenu;
  Ref<GameObject> ModeSelec;
  Ref<GameObject> ClassicLevels;
  Ref<GameObject> ProLevels;
  Ref<GameObject> ReverseLevels;
  Ref<GameObject> MenuMusic;
  Ref<GameObject> SettingBG;
  Ref<GameObject> SoundON;
  Ref<GameObject> SoundOff;
  Ref<GameObject> MainMenuCanvs;

  // The pages the links open (the "MainMenuScript" object of data/config.json).
  std::string ApplicationId = "com.busway.game";
  std::string StoreAppAddress = "https://play.busway.example/store/apps/details";
  std::string StoreDeveloperAddress = "https://play.busway.example/store/apps/developer";
  std::string DeveloperId = "Busway Games";
  std::string PrivacyPolicyLink = "https://busway.example/privacy-policy";
  std::string PrivacyPolicyLink2 = "https://busway.example/privacy";

  static inline Ref<MainMenuScript> instance;

  // Reads the link members of the "MainMenuScript" object of a configuration
  // file; a missing file or member keeps the built-in value. False (logged)
  // when the file is there but unusable.
  bool LoadConfig(const std::string& path);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void RemapRefs(const RefRemap& remap) override;

  // ---- panels and modes --------------------------------------------------------
  void onPlayPressed();
  void onClassicMClicked();
  void onProMClicked();
  void onReverseMClicked();
  // Closes whichever level panel is open, the Reverse one included.
  void onLevSelecBackpressed();
  void onModeSelecBackpressed();
  void OnSettingsPressed();
  void OnSettingsBackPressed();
  void OnSettingBackPressed();
  void onExitPressed();
  // The quit panel's "no": the click, and the panel closes.
  void OnQuitNoPressed();
  void ButtonClickSound();
  void VehicleSelectionBackButton();
  void OnSoundPressed();

  // ---- level locks -------------------------------------------------------------
  void refreshLevel();
  void refreshProLevel();
  void refreshReverseLevel();
  void OpenModeLevels();

  // ---- links -----------------------------------------------------------------
  void RateUs();
  void OnRateUSButtonPressed();
  void MoregamesPressed();
  void PrivacyPolicy();
  void Privacy();
  void PrivcayPolicyFun(const std::string& privacyPolicy);
  void MoreGamesFun(const std::string& moreGamesURL);
  void RateUsLater();
  void RateUsPressed();

  // ---- adverts and rewards -------------------------------------------------------
  void getHundredCoins();
  void WatchVideoUnlockNextLevel();
  void RewardedVideoComplete() {}
  void VideoWatchedForNextLevel() {}
  void rewardedAdCompleted() {}
  void StartLevel();

  // "https://...?id=VALUE" with VALUE percent-encoded, so a configured id can
  // never add parameters or leave the page.
  static std::string WithId(const std::string& address, const std::string& id);

  // The click alone, under the sound switch: every press of the menu plays it.
  void PressClick() { Click(); }

 private:
  void Click();
  void ShowPanel(const Ref<GameObject>& panel, int mode);
  void ApplySoundSwitch();
  void ConstentHandle();
  static void Refresh(const std::vector<Ref<GameObject>>& buttons, int unlocked);
  // The reward: stored whether or not the menu is still there when the advert pays.
  static void onrewardcompletetogetcoins();
  Routine LoadingCover();
};

}  // namespace busway
