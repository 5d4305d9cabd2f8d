// The window's advert overlay, driven as a player would: taps on its button
// and Escape, against the test ad network. A rewarded advert pays only when
// closed after the countdown.

#include <gtest/gtest.h>

#include "app/window/ad_overlay.h"
#include "tests/sdk/ads/ads_fixture.h"

namespace busway {
namespace {
using Entries = std::vector<std::string>;

constexpr Vector2 kScreen{1280, 720};

class AdOverlayTest : public testing::AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    auto overlay = std::make_unique<AdOverlay>(net().screen());
    overlay_ = overlay.get();
    net().SetPresenter(std::move(overlay));
  }

  // Shows a rewarded advert from the "coins" unit and lets its opening events through.
  void ShowRewarded() {
    ad_ = LoadNow<RewardedAd>("coins");
    ASSERT_NE(ad_, nullptr);
    Watch(*ad_);
    ad_->Show([this](const Reward& r) { journal.Note("reward " + std::to_string(int(r.amount))); });
    Frames(1);
  }
  void Tap(Vector2 at) {
    EXPECT_TRUE(overlay_->HandlePointer(at, true, kScreen));
    EXPECT_TRUE(overlay_->HandlePointer(at, false, kScreen));
  }
  Vector2 ButtonCentre() const { return AdOverlay::ButtonRect(kScreen).center(); }

  AdOverlay* overlay_ = nullptr;
  std::shared_ptr<RewardedAd> ad_;
};

const Entries kOpened{"opened", "impression", "paid 4200 EUR"};

Entries With(Entries head, const Entries& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

TEST_F(AdOverlayTest, ClosingDuringTheCountdownSkipsTheReward) {
  ShowRewarded();
  RunFor(2.0);
  auto view = overlay_->view(kScreen);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->secondsLeft, 3);
  EXPECT_EQ(view->buttonLabel, "Skip");
  EXPECT_EQ(view->label, "Advert");
  EXPECT_EQ(view->title, AdOverlay::HouseTitle(AdKind::Rewarded));
  EXPECT_EQ(view->title.find("coins"), std::string::npos) << "never the unit id";
  Tap(ButtonCentre());
  Frames(2);
  EXPECT_EQ(journal.entries(), With(kOpened, {"closed"}));
  EXPECT_FALSE(net().onScreen());
  EXPECT_FALSE(overlay_->view(kScreen));
}

TEST_F(AdOverlayTest, ClosingAfterTheCountdownPaysTheReward) {
  ShowRewarded();
  RunFor(AdOverlay::kCountdownSeconds);
  auto view = overlay_->view(kScreen);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->secondsLeft, 0);
  EXPECT_EQ(view->buttonLabel, "Close");
  RunFor(30);
  ASSERT_TRUE(net().onScreen()) << "unlike the headless presenter, the overlay waits for the player";
  Tap(ButtonCentre());
  Frames(2);
  EXPECT_EQ(journal.entries(), With(kOpened, {"reward 25", "closed"}));
}

TEST_F(AdOverlayTest, EscapeActsAsTheButton) {
  ShowRewarded();
  RunFor(AdOverlay::kCountdownSeconds + 0.5);
  EXPECT_TRUE(overlay_->HandleKey(KeyCode::Escape, true));
  Frames(2);
  EXPECT_EQ(journal.entries(), With(kOpened, {"reward 25", "closed"}));
}

TEST_F(AdOverlayTest, OnlyAFullTapOnTheButtonCloses) {
  ShowRewarded();
  RunFor(AdOverlay::kCountdownSeconds + 0.5);
  Tap({10, 10});  // on the panel, away from the button
  // Pressed on the button, slid off, released elsewhere: a change of mind.
  EXPECT_TRUE(overlay_->HandlePointer(ButtonCentre(), true, kScreen));
  EXPECT_TRUE(overlay_->HandlePointer({10, 10}, false, kScreen));
  // Pressed elsewhere, released on the button: not a tap on it either.
  EXPECT_TRUE(overlay_->HandlePointer({10, 10}, true, kScreen));
  EXPECT_TRUE(overlay_->HandlePointer(ButtonCentre(), false, kScreen));
  EXPECT_TRUE(overlay_->HandleKey(KeyCode::Space, true)) << "keys do not reach the game under an advert";
  EXPECT_FALSE(overlay_->HandleKey(KeyCode::Up, false)) << "releases do, so no key stays held";
  Frames(2);
  EXPECT_EQ(journal.entries(), kOpened);
  EXPECT_TRUE(net().onScreen());
}

TEST_F(AdOverlayTest, WithNoAdvertUpTheGameGetsEverything) {
  EXPECT_FALSE(overlay_->view(kScreen));
  EXPECT_FALSE(overlay_->HandlePointer(ButtonCentre(), true, kScreen));
  EXPECT_FALSE(overlay_->HandlePointer(ButtonCentre(), false, kScreen));
  EXPECT_FALSE(overlay_->HandleKey(KeyCode::Escape, true));
  // A stale close must not end the next advert as soon as it comes up.
  ShowRewarded();
  Frames(2);
  EXPECT_TRUE(net().onScreen());
}

TEST_F(AdOverlayTest, InterstitialsCloseWithoutAReward) {
  auto ad = LoadNow<InterstitialAd>("fast");
  ASSERT_NE(ad, nullptr);
  Watch(*ad);
  ad->Show();
  Frames(1);
  RunFor(AdOverlay::kCountdownSeconds);
  auto view = overlay_->view(kScreen);
  ASSERT_TRUE(view);
  EXPECT_FALSE(view->ad.rewarded);
  Tap(ButtonCentre());
  Frames(2);
  EXPECT_EQ(journal.entries(), (Entries{"opened", "impression", "paid 1000 USD", "closed"}));
}

}  // namespace
}  // namespace busway
