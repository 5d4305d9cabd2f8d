// Our own full-screen adverts for the makers' other apps: campaigns from the
// remote text, pictures downloaded at start-up, a 3-second countdown before
// the close button, audio paused while shown, and the store page on a tap.

#include "engine/audio/audio_listener.h"
#include "engine/core/application.h"
#include "engine/core/async_operation.h"
#include "engine/core/main_thread.h"
#include "engine/core/time.h"
#include "engine/ui/sprite.h"
#include "game/services/cs_utility.h"
#include "game/services/cp_image_fetcher.h"
#include "game/state/advert_setting.h"

namespace busway {

// Parses the campaign text and starts a download routine for each record with an accepted link; a
// picture that arrives is appended to the icon list or the full-screen list. showCPAd shows the
// full-screen entry at CpInterIndex, takes the banners down and starts the countdown. Closing
// moves the index on, brings the banners back and resumes the sound. When nothing can be shown,
// showCPAd sets cpHasFailed and hands the request to ShowInterestitial.
void CSUtility::set_imageFetchLimits(const FetchLimits& limits) { downloader_->set_limits(limits); }
void CSUtility::set_imageAssetFolder(std::string folder) { downloader_->set_assetFolder(std::move(folder)); }

void CSUtility::fetchCPData() {
  interCPFinalData.clear();
  IconCPFinalData.clear();
  ++cpGeneration_;  // pictures still arriving for an earlier call are dropped
  // Anything under 10 bytes, such as an empty object, counts as no data and is not parsed.
  if (SDK_CP_Data.size() < 10) {
    log("There is no CP Data to load. Check configurations.");
    return;
  }
  if (CPDataReady) return;
  CrossPomotoinData data;
  std::string error;
  std::vector<std::string> warnings;
  if (!CrossPomotoinData::Parse(SDK_CP_Data, data, error, warnings)) {
    log(error + "; no cross-promotion this run.");
    return;
  }
  // Warnings do not stop the campaigns that could be read.
  for (const std::string& w : warnings) log(w);
  AddCampaigns(data.iconAdsdata, true);
  AddCampaigns(data.InterstatialAdsdata, false);
}

// Entries are added as their pictures arrive, so the order of the lists, and with it the rotation,
// can differ from the order of the records.
void CSUtility::AddCampaigns(const std::vector<CPData>& records, bool icons) {
  // Kept by value for comparison on arrival. If this is 1 and fetchCPData runs again, the counter
  // is 2 and pictures of the first call are dropped.
  uint64_t generation = cpGeneration_;
  for (const CPData& record : records) {
    std::string scheme = UrlScheme(record.ImageLink);
    if (scheme != "http" && scheme != "https" && scheme != "asset") {
      log("CP image link \"" + record.ImageLink.substr(0, 128) + "\" of " + record.id +
          " is not http, https or asset; skipped");
      continue;
    }
    // The records live in a local of fetchCPData, which is gone when the picture arrives, so the
    // callback needs its own copy.
    CPData copy = record;
    RoutineHandle started =
        StartCoroutine(setCPTexture(record.ImageLink, [this, copy, icons, generation](std::shared_ptr<const Texture> t) {
          if (generation != cpGeneration_) return;
          CPTexture entry{std::move(t), copy.package, copy.id, StoreAddress};
          if (icons) {
            // The copy must come before the push_back, which moves the entry's contents away.
            IconTexture = entry;
            IconCPFinalData.push_back(std::move(entry));
          } else {
            interTexture = entry;
            interCPFinalData.push_back(std::move(entry));
            // Set by full-screen pictures only; icons alone do not let showCPAd run.
            CPDataReady = true;
          }
        }));
    if (!started.valid()) log("Cannot download CP images while the services object is inactive.");
  }
}

// The download runs on a worker thread; its result is handed to this routine
// through the main-thread queue, so the callback runs on the main thread.
Routine CSUtility::setCPTexture(std::string url, std::function<void(std::shared_ptr<const Texture>)> callback) {
  struct Outcome {
    std::shared_ptr<const Texture> texture;
    std::string error;
  };
  // Both objects are shared with the download callback, so they stay valid whether this routine or
  // the download ends first.
  auto done = std::make_shared<AsyncOperation>();
  auto outcome = std::make_shared<Outcome>();
  downloader_->Download(url, [done, outcome](std::shared_ptr<const Texture> texture, std::string error) {
    MainThread::Post([done, outcome, texture = std::move(texture), error = std::move(error)]() mutable {
      // The result is stored before Complete, because the resumed routine reads it straight away.
      outcome->texture = std::move(texture);
      outcome->error = std::move(error);
      done->Complete();
    });
  });
  co_await done;
  if (outcome->texture) {
    callback(std::move(outcome->texture));
  } else {
    log(outcome->error);
  }
}

// Gives null for an empty list. The pointer leads to the live list, so later arrivals and a new
// fetchCPData change what the caller sees.
const std::vector<CPTexture>* CSUtility::getIconCPData() const {
  return IconCPFinalData.empty() ? nullptr : &IconCPFinalData;
}

void CSUtility::showCPAd() {
  log("Trying to Show CP Ad.");
  if (FullScreenAdUp()) {
    // Not a failure to fall back from: the screen is simply taken.
    log("A full-screen ad is on screen; the CP Ad is not shown over it.");
    return;
  }
  if (!AdvertSetting::On()) {
    // The player switched adverts off: our own full-screen advert is one too.
    // Nothing falls back either, since every other advert answers no fill.
    log("Adverts are off; the CP Ad is not shown.");
    return;
  }
  if (!interCPFinalData.empty() && EnableCrossPromo && CPDataReady) {
    // The list may have grown or the index been set from outside: stay inside it.
    if (CpInterIndex < 0 || CpInterIndex >= static_cast<int32_t>(interCPFinalData.size())) CpInterIndex = 0;
    const CPTexture& entry = interCPFinalData[CpInterIndex];
    if (!entry.mTexture || !CPInter || !CPImage) {
      log("Cannot Show CP. Texture is Null.");
    } else {
      TakeDownBanners();
      CPImage->set_sprite(Sprite::Create(entry.mTexture));
      if (crossImage) crossImage->SetActive(false);
      CPInter->SetActive(true);
      onAdCPShown();
      return;
    }
  } else {
    log("There no Data for CP or CP is Disabled. Stoping execution ");
  }
  cpHasFailed = true;
  ShowInterestitial();
}

// Indexes the list without a check, so CpInterIndex must be in range on entry; showCPAd sees to
// that.
void CSUtility::onAdCPShown() {
  timer = 3;
  if (timerText) timerText->set_text(std::to_string(timer));
  if (CrossAdTimer) CrossAdTimer->SetActive(true);
  StartCoroutine(startAdCloseTimer());
  CPisBeingShown = true;
  logSimpleEvent("CP_Inter_" + interCPFinalData[CpInterIndex].id + "_Shown");
  AudioListener::set_pause(true);
  // The same stamp paces the network adverts, so our own advert delays the next interstitial as
  // well.
  lastAdShownTime = Time::UtcNow();
}

// Waits in real time, one second a step: the text goes from 3 to 2, 1 and 0, and the close button
// appears after three seconds.
Routine CSUtility::startAdCloseTimer() {
  while (timer > 0) {
    co_await WaitForSecondsRealtime{1.0};
    --timer;
    if (timerText) timerText->set_text(std::to_string(timer));
  }
  if (CrossAdTimer) CrossAdTimer->SetActive(false);
  if (crossImage) crossImage->SetActive(true);
}

void CSUtility::onCPAdClosed() {
  if (!CPisBeingShown) return;  // a second tap in the same frame closes nothing more
  if (CPInter) CPInter->SetActive(false);
  if (!interCPFinalData.empty()) {
    // With two entries the index goes from 0 to 1, then to 2, which wraps to 0.
    ++CpInterIndex;
    if (CpInterIndex >= static_cast<int32_t>(interCPFinalData.size())) CpInterIndex = 0;
  }
  // Must be cleared before RestoreBanners, since the show methods create no view while it is set.
  CPisBeingShown = false;
  RestoreBanners();
  AudioListener::set_pause(false);
}

// Ends in onCPAdClosed so that rotation, banners and sound are handled in one place. The shown
// flag has to stay set until then, or that call would return at once.
void CSUtility::onAdCPClicked() {
  if (!CPisBeingShown) return;
  if (CPInter) CPInter->SetActive(false);
  if (CpInterIndex >= 0 && CpInterIndex < static_cast<int32_t>(interCPFinalData.size())) {
    const CPTexture& entry = interCPFinalData[CpInterIndex];
    logSimpleEvent("CP_Inter_" + entry.id + "_Clicked");
    std::string link = entry.getLink();
    // A link of another kind is logged and not opened; the advert still closes.
    if (IsWebAddress(link)) {
      Application::OpenURL(link);
    } else {
      log("CP store link of " + entry.id + " is not an http(s) address; not opened");
    }
  }
  onCPAdClosed();
}

// Each listener is removed before it is added. Repeated initialization would otherwise register it
// twice, and one tap would run the handler twice.
void CSUtility::WireCrossPromoButtons() {
  if (CPAdClose) {
    CPAdClose->onClick.RemoveListener(this, &CSUtility::onCPAdClosed);
    CPAdClose->onClick.AddListener(this, &CSUtility::onCPAdClosed);
  }
  if (CPImageClickable) {
    if (auto* button = CPImageClickable->GetComponent<Button>()) {
      button->onClick.RemoveListener(this, &CSUtility::onAdCPClicked);
      button->onClick.AddListener(this, &CSUtility::onAdCPClicked);
    }
  }
}

}  // namespace busway
