/*
 * Runs an offer that ends in yes or no. Enabling refills the clock and clears the declined flag,
 * so it has to come before ShowRewardedIntersitital, which stores the caller's action and starts
 * the count. A count that runs out takes the same path as pressing yes.
 */
#include "game/menus/rewarded_intersitial_handler.h"

#include <charconv>

#include "engine/core/game_object.h"
#include "game/services/cs_utility.h"

namespace busway {

std::string rewardedIntersitialHandler::CountdownText(float seconds) {
  char digits[32];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, seconds);
  std::string number = ec == std::errc() ? std::string(digits, end) : std::string("0");
  return "Ads Starting in " + number + " sec";
}

void rewardedIntersitialHandler::OnEnable() {
  timecounter = kCountdownSeconds;
  if (countertxt) countertxt->set_text("5");
  nothankspressed = false;
}

void rewardedIntersitialHandler::OnDisable() {
  callback = nullptr;
  countdown_ = {};
}

void rewardedIntersitialHandler::RemapRefs(const RefRemap& remap) {
  remap(giventxt);
  remap(countertxt);
}

void rewardedIntersitialHandler::ShowRewardedIntersitital(std::function<void()> cb, std::string rewardTxt,
                                                          bool isIntersitialshow) {
  if (giventxt) giventxt->set_text(std::move(rewardTxt));
  callback = std::move(cb);
  isShowIntersitial = isIntersitialshow;
  // A second offer while one is counting replaces it rather than running two clocks.
  if (countdown_.valid()) StopCoroutine(countdown_);
  countdown_ = StartCoroutine(Countdown());
}

Routine rewardedIntersitialHandler::Countdown() {
  while (timecounter > 0) {
    if (countertxt) countertxt->set_text(CountdownText(timecounter));
    co_await WaitForSecondsRealtime{1};
    timecounter -= 1;
  }
  // The routine is about to end by itself; with the handle cleared, a later offer does not try to
  // stop it.
  countdown_ = {};
  yesButtonpressed();
}

void rewardedIntersitialHandler::yesButtonpressed() {
  if (nothankspressed) return;
  // The action has to be handed over before the object is switched off, because OnDisable clears
  // callback.
  if (CSUtility* services = CSUtility::Instance()) services->showRewardedIntertitial(callback, nullptr, nullptr);
  gameObject()->SetActive(false);
}

void rewardedIntersitialHandler::noThankspressed() {
  // From here until the next OnEnable, a late yes from the button or the countdown returns at
  // once.
  nothankspressed = true;
  if (isShowIntersitial) {
    if (CSUtility* services = CSUtility::Instance()) services->ShowInterestitial();
  }
  gameObject()->SetActive(false);
}

}  // namespace busway
