#pragma once
// The notifier the game subscribes to for foreground and background changes.
// The app and scripts raise them; handlers run on the network's thread.

#include "sdk/ads/ad_network.h"

namespace busway {

class AppStateEventNotifier {
 public:
  static AdEvent<AppVisibility>& AppStateChanged() { return AdNetwork::Get().appStateChanged(); }
  static void Notify(AppVisibility visibility) { AdNetwork::Get().SetAppVisibility(visibility); }
};

}  // namespace busway
