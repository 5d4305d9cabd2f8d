/*
 * Lists the advert formats, with compile-time helpers that give a format's log name and tell
 * whether it pays a reward.
 */
#pragma once
// The advert formats the network serves.

#include <string_view>

namespace busway {

enum class AdKind { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };

constexpr std::string_view AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Banner: return "banner";
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Rewarded: return "rewarded";
    case AdKind::RewardedInterstitial: return "rewarded interstitial";
    case AdKind::AppOpen: return "app-open";
  }
  // Reached only by a value cast from outside the enumerators.
  return "advert";
}

constexpr bool IsRewardedKind(AdKind kind) {
  return kind == AdKind::Rewarded || kind == AdKind::RewardedInterstitial;
}

}  // namespace busway
