/*
 * Tests banner sizes and the life of a banner view, from creation through loading, showing and
 * hiding to destruction. Creating a view requests nothing; LoadAd does, and the answer comes back
 * through the view's events, which the fixture writes to the journal. The tests then compare that
 * journal, and the network's own list of banners, with what each step should have caused. Time is
 * moved just short of a latency and then just past it to pin down when events arrive.
 */
#include <gtest/gtest.h>

#include "tests/sdk/ads/ads_fixture.h"

namespace busway {
namespace {
using testing::AdsTest;
using Entries = std::vector<std::string>;

TEST(AdSizeTest, FixedAndAdaptiveSizes) {
  EXPECT_EQ(AdSize::Banner(), (AdSize{320, 50}));
  EXPECT_EQ(AdSize::MediumRectangle(), (AdSize{300, 250}));
  // The portrait heights fit 50/320 of the width, held between 50 and 90: 411 gives 64.2 and
  // expects 64, 200 gives 31.25 and is raised to 50, 1080 gives 168.75 and is cut to 90. Landscape
  // follows another scale, as width 731 expects only 62.
  struct Case {
    AdOrientation orientation;
    int width, height;
  } cases[] = {
      {AdOrientation::Portrait, 320, 50},         {AdOrientation::Portrait, 411, 64},
      {AdOrientation::Portrait, 1080, 90},        {AdOrientation::PortraitUpsideDown, 200, 50},
      {AdOrientation::LandscapeLeft, 731, 62},    {AdOrientation::LandscapeRight, 480, 50},
      {AdOrientation::LandscapeLeft, 1920, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width));
    AdSize size = AdSize::AnchoredAdaptive(c.orientation, c.width);
    EXPECT_EQ(size.width, c.width) << "full width";
    EXPECT_EQ(size.height, c.height);
    EXPECT_TRUE(size.adaptive());
  }
}

class BannersTest : public AdsTest {
 protected:
  // A banner reports a failed load through an event, unlike full-screen adverts, which hand the
  // error to the load's completion.
  void WatchBanner(BannerView& view) {
    view.onLoaded.Add([this] { journal.Note("loaded"); });
    view.onLoadFailed.Add([this](const AdError& e) { journal.Note("failed " + std::to_string(e.code)); });
    view.onImpression.Add([this] { journal.Note("impression"); });
    view.onPaid.Add([this](const AdValue& v) { journal.Note("paid " + std::to_string(v.valueMicros)); });
    view.onClicked.Add([this] { journal.Note("clicked"); });
    view.onOpened.Add([this] { journal.Note("opened"); });
    view.onClosed.Add([this] { journal.Note("closed"); });
  }
};

TEST_F(BannersTest, AdaptiveSizeFollowsTheScreen) {
  Screen::SetSize(1920, 1080);
  EXPECT_EQ(AdSize::CurrentOrientationAnchoredAdaptive(), AdSize::AnchoredAdaptive(AdOrientation::LandscapeLeft, 1920));
  Screen::SetSize(400, 800);
  // A screen taller than wide counts as portrait: 400 * 50 / 320 is 62.5, rounded up to 63.
  EXPECT_EQ(AdSize::CurrentOrientationAnchoredAdaptive(), (AdSize{400, 63, AdSize::Type::AnchoredAdaptive}));
}

TEST_F(BannersTest, BannerLoadsShowsHidesAndGoesAway) {
  auto view = BannerView::Create("fast", AdSize::MediumRectangle(), AdPosition::BottomLeft);
  WatchBanner(*view);
  view->LoadAd(AdRequest{});
  RunFor(0.45);
  EXPECT_FALSE(view->loaded());
  RunFor(0.1);
  // The banner is visible when its load completes at 0.5 s, so the impression and its payment
  // follow at once. The fixture gives "fast" no value, and 1000 is what such a unit pays.
  EXPECT_EQ(journal.entries(), (Entries{"loaded", "impression", "paid 1000"}));
  auto banners = net().banners();
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0].unitId, "fast");
  EXPECT_EQ(banners[0].size, AdSize::MediumRectangle());
  EXPECT_EQ(banners[0].placement.anchor, AdPosition::BottomLeft);
  EXPECT_TRUE(banners[0].visible);

  EXPECT_TRUE(net().ClickBanner("fast"));
  Frames(1);
  // The click adds three entries to the three already there.
  EXPECT_EQ(journal.entries().size(), 6u);
  view->Hide();
  // Hiding keeps the banner in the network's list and only clears its visible flag; Destroy below
  // takes it out.
  EXPECT_FALSE(net().banners()[0].visible);
  EXPECT_FALSE(net().ClickBanner("fast")) << "a hidden banner cannot be clicked";
  view->Destroy();
  EXPECT_TRUE(net().banners().empty());
}

TEST_F(BannersTest, ABannerLoadedWhileHiddenCountsItsImpressionWhenShown) {
  auto view = BannerView::Create("fast", AdSize::Banner(), 10, 20);
  WatchBanner(*view);
  // Hidden before the load starts, so the load completes with "loaded" alone; the impression and
  // payment wait for Show, and nothing is paid for a banner nobody saw.
  view->Hide();
  view->LoadAd(AdRequest{});
  RunFor(0.55);
  EXPECT_EQ(journal.entries(), Entries{"loaded"});
  view->Show();
  Frames(1);
  EXPECT_EQ(journal.entries(), (Entries{"loaded", "impression", "paid 1000"}));
  auto placement = net().banners()[0].placement;
  // A banner created with coordinates has no anchor, so x and y hold its place.
  EXPECT_FALSE(placement.anchor);
  EXPECT_EQ(placement.x, 10);
  EXPECT_EQ(placement.y, 20);
}

TEST_F(BannersTest, FailedAndDestroyedBanners) {
  auto failing = BannerView::Create("empty", AdSize::Banner(), AdPosition::Top);
  WatchBanner(*failing);
  failing->LoadAd(AdRequest{});
  auto dropped = BannerView::Create("fast", AdSize::Banner(), AdPosition::Top);
  dropped->onLoaded.Add([this] { journal.Note("dropped loaded"); });
  dropped->LoadAd(AdRequest{});
  dropped->Destroy();  // before its load answers
  // Covers both latencies, 0.2 s for "empty" and 0.5 s for "fast", so the missing "dropped loaded"
  // is due to Destroy and not to a short wait.
  RunFor(0.6);
  EXPECT_EQ(journal.entries(), Entries{"failed 3"});
  EXPECT_FALSE(failing->visible());
}

TEST_F(BannersTest, PositionsOutsideTheSevenAreLoggedAndPlacedAtTop) {
  EXPECT_EQ(AdPositionFromInt(5), AdPosition::BottomRight);
  EXPECT_EQ(AdPositionFromInt(6), AdPosition::Center);
  EXPECT_EQ(AdPositionFromInt(7), AdPosition::Top);
  EXPECT_EQ(AdPositionFromInt(-1), AdPosition::Top);
  // Only 7 and -1 are logged, once each; 5 and 6 are valid and add nothing.
  EXPECT_EQ(LogCount("is not one of 0..6"), 2u);
}

}  // namespace
}  // namespace busway
