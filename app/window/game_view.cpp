/*
 * Runs one frame's passes in a fixed order on a shared GL surface and lends its interface renderer
 * out for measuring text.
 */
#include "app/window/game_view.h"

#include <string>

#include "app/script/layout_commands.h"
#include "sdk/ads/ad_network.h"  // the interface renderer keeps banner snapshots by value

namespace busway {

GameView::GameView() {
  SetTextMeasurer([this](const std::string& text, int pixels, bool bold) { return ui_.MeasureText(text, pixels, bold); });
}

// The measurer captured this object, so it is withdrawn before ui_ is destroyed.
GameView::~GameView() { SetTextMeasurer(nullptr); }

void GameView::Draw(WindowSize size, AdOverlay* overlay) {
  insets_.Capture(scene_, size.width, size.height);
  scene_.Draw(GlSceneRenderer::ViewCamera(), size.width, size.height);
  insets_.Draw(size.width, size.height);
  ui_.Draw({static_cast<float>(size.width), static_cast<float>(size.height)}, overlay);
  ui_.EndFrame();
}

}  // namespace busway
