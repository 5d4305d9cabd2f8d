#pragma once
// The advertising SDK in one include: an in-process test network that serves
// banners, interstitials, rewarded videos, rewarded interstitials and app-open
// adverts as data/ad-network.json says.
//
//   AdNetwork::Get().Initialize(onComplete)      start; adapter statuses follow
//   InterstitialAd::Load(unit, request, done)    done(ad, error) on the network's thread
//   ad->onClosed.Subscribe<&Game::Closed>(this)  events, also on the network's thread
//   ad->Show()  /  rewarded->Show(onReward)      the presenter decides how it ends
//   BannerView::Create(unit, size, position)->LoadAd(request)
//   AdNetwork::Get().OverrideNextLoad(unit, LoadOutcome::NoFill)   "*" for every unit
//   AppStateEventNotifier::AppStateChanged()     foreground and background
//
// Errors carry real networks' codes: 0 internal, 1 invalid request, 2 network
// error, 3 no fill. Latencies run on the engine clock: nothing arrives before
// its time, and a deterministic frame waits for what is due.

#include "sdk/ads/ad_error.h"
#include "sdk/ads/ad_kind.h"
#include "sdk/ads/ad_network.h"
#include "sdk/ads/ad_network_config.h"
#include "sdk/ads/ad_position.h"
#include "sdk/ads/ad_presenter.h"
#include "sdk/ads/ad_request.h"
#include "sdk/ads/ad_screen.h"
#include "sdk/ads/ad_size.h"
#include "sdk/ads/ad_value.h"
#include "sdk/ads/app_open_ad.h"
#include "sdk/ads/app_state_event_notifier.h"
#include "sdk/ads/banner_view.h"
#include "sdk/ads/interstitial_ad.h"
#include "sdk/ads/load_outcome.h"
#include "sdk/ads/request_configuration.h"
#include "sdk/ads/rewarded_ad.h"
#include "sdk/ads/rewarded_interstitial_ad.h"
