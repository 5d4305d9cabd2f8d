/*
 * Checks the cross-promotion adverts from the remote text to the screen. The first tests feed text
 * straight to the parser and the link builder; the later ones boot the services with that text,
 * let the pictures load and then show, tap and close the adverts. Full-screen adverts and icon
 * widgets each take their campaigns in turn from a list that keeps only entries whose picture
 * arrived. Bad data may cost a campaign its place but must not stop the other adverts from
 * starting.
 */
#include <gtest/gtest.h>

#include "game/services/icon_ads.h"
#include "tests/game/services/services_fixture.h"
#include "tests/sdk/net/local_server.h"

namespace busway {
namespace {

using testing::ServicesTest;

// Builds one campaign entry as JSON text. Record("A") gives the package com.busway.A and the id A;
// both arguments go in unescaped, so they must not hold quotes.
std::string Record(const std::string& id, const std::string& link = "asset://cross-promo/icon-citycoach.png") {
  return R"({"package":"com.busway.)" + id + R"(","ImageLink":")" + link + R"(","id":")" + id + R"("})";
}

struct HostileText {
  const char* name;
  std::string text;
  // The expected result of Parse. It is true even when a list is missing or entries are dropped,
  // as long as the text is a JSON object within the limits.
  bool usable;
  size_t icons, inters;
  const char* says;  // part of the error or of a warning
};

TEST(CrossPromoDataTest, HostileTextsGiveAReasonAndKeepWhatIsSound) {
  std::string many = R"({"iconAdsdata":[)";
  // The comma goes before each entry but the first, which keeps the text valid JSON, so that the
  // limit on campaigns is what cuts it short and not a syntax error.
  for (int i = 0; i < 10000; ++i) many += std::string(i ? "," : "") + R"({"package":"p","ImageLink":"asset://a.png","id":"i"})";
  many += R"(],"InterstatialAdsdata":[]})";
  const HostileText cases[] = {
      {"not JSON", "this is not json at all", false, 0, 0, "not JSON"},
      {"nested deep", std::string(5000, '[') + std::string(5000, ']'), false, 0, 0, "nested deeper"},
      {"an array", "[" + Record("A") + "]", false, 0, 0, "not a JSON object"},
      {"no lists", R"({"somethingElse": 1})", true, 0, 0, "has no \"iconAdsdata\""},
      {"list of the wrong type", R"({"iconAdsdata": 5, "InterstatialAdsdata": [)" + Record("B") + "]}", true, 0, 1,
       "is not a list"},
      {"member of the wrong type",
       R"({"iconAdsdata":[{"package":1,"ImageLink":"x","id":"C"},)" + Record("D") + R"(],"InterstatialAdsdata":[]})",
       true, 1, 0, "\"package\" that is not a text"},
      {"ten thousand entries", many, true, CrossPomotoinData::kMaxCampaigns, 0, "only the first"},
      {"too long", "{\"iconAdsdata\":\"" + std::string(CrossPomotoinData::kMaxTextBytes, 'x') + "\"}", false, 0, 0,
       "bytes, more than"},
  };
  for (const HostileText& c : cases) {
    CrossPomotoinData data;
    std::string error;
    std::vector<std::string> warnings;
    EXPECT_EQ(CrossPomotoinData::Parse(c.text, data, error, warnings), c.usable) << c.name;
    EXPECT_EQ(data.iconAdsdata.size(), c.icons) << c.name;
    EXPECT_EQ(data.InterstatialAdsdata.size(), c.inters) << c.name;
    // The reason may come as the error or as a warning, depending on whether the text was usable,
    // so both are joined and searched together.
    std::string all = error;
    for (auto& w : warnings) all += "|" + w;
    EXPECT_NE(all.find(c.says), std::string::npos) << c.name << ": " << all;
  }
}

TEST(CrossPromoDataTest, StoreLinksAreEncodedAndOnlyWebAddresses) {
  CPTexture entry{nullptr, "com.x&y=1 z", "X", "https://store.example/details"};
  // In the query value & becomes %26, = becomes %3D and a space becomes %20, while the dot stays.
  // An unescaped & would end the id and begin another parameter.
  EXPECT_EQ(entry.getLink(), "https://store.example/details?id=com.x%26y%3D1%20z");
  entry.storeAddress = "javascript:alert(1)";
  EXPECT_EQ(entry.getLink(), "");
  EXPECT_FALSE(IsWebAddress("file:///etc/passwd"));
  // The scheme is compared without regard to case.
  EXPECT_TRUE(IsWebAddress("HTTP://a.example/"));
}

TEST_F(ServicesTest, HostileTextStillLetsTheAdvertsStart) {
  // The first two are not JSON; the third parses but holds neither list, so it ends with no
  // campaigns as well.
  for (const std::string& text : {std::string("short"), std::string(3000, '{'), std::string("{\"x\":[1,2,3]}")}) {
    Restart();
    CSUtility* s = BootWithAds([&](CSUtility& u) { u.SDK_CP_Data = text; });
    EXPECT_TRUE(s->AdsSDKInitialized);
    EXPECT_TRUE(s->interstitial) << text.substr(0, 20);
    EXPECT_FALSE(s->CPDataReady);
    s->showCPAd();
    EXPECT_TRUE(Logged("There no Data for CP or CP is Disabled. Stoping execution "));
  }
}

TEST_F(ServicesTest, BadPictureLinksSkipTheirCampaignOnly) {
  // Declared before the server: a held handler still reads it while the server stops.
  std::string png = testing::MakePng(8, 8);
  testing::LocalServer server;
  auto& http = server.http();
  http.Get("/good.png", [&](const httplib::Request&, httplib::Response& res) { res.set_content(png, "image/png"); });
  http.Get("/loop.png", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(server.Url("/loop.png")); });
  http.Get("/missing.png", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
  http.Get("/page.png", [](const httplib::Request&, httplib::Response& res) { res.set_content("<html>", "text/html"); });
  http.Get("/huge.png", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string((8u << 20) + 16, 'x'), "image/png");
  });
  // Hold keeps this answer back until Release, so the client meets a server that accepts the
  // request and then stays silent.
  http.Get("/hang.png", [&](const httplib::Request&, httplib::Response& res) {
    server.Hold();
    res.set_content(png, "image/png");
  });
  std::string inters;
  int n = 0;
  for (std::string link : {server.Url("/good.png"), server.Url("/loop.png"), server.Url("/missing.png"),
                           server.Url("/page.png"), server.Url("/huge.png"), server.Url("/hang.png"),
                           std::string("file:///etc/hostname"), std::string("ftp://127.0.0.1/x.png"),
                           std::string("asset://../config.json")}) {
    // The ids follow the order of the links, so C0 is the one good picture and C1 to C8 each fail
    // in their own way.
    inters += (n ? "," : "") + Record("C" + std::to_string(n), link);
    ++n;
  }
  std::string text = R"({"iconAdsdata":[],"InterstatialAdsdata":[)" + inters + "]}";
  CSUtility* s = Boot([&](CSUtility& u) {
    u.EnableOpenAds = false;
    u.SDK_CP_Data = text;
    FetchLimits limits;
    // With limits of one second the held request gives up within the test instead of keeping the
    // start-up waiting.
    limits.timeoutSeconds = 1.0;
    limits.connectTimeoutSeconds = 1.0;
    u.set_imageFetchLimits(limits);
  });
  s->initCSUtility(true, AdSize::Banner(), 2, false);
  RunFor(2.0);
  // The held handler has to be let go before the server is destroyed, or stopping it would wait
  // for a handler that cannot finish.
  server.Release();
  ASSERT_EQ(s->interCPFinalData.size(), 1u);
  EXPECT_EQ(s->interCPFinalData[0].id, "C0");
  EXPECT_TRUE(s->CPDataReady);
  EXPECT_TRUE(Logged("is not http, https or asset; skipped"));
  EXPECT_TRUE(s->interstitial) << "the rest of the start-up ran";
}

TEST_F(ServicesTest, TapOpensTheStorePageClosesAndRotates) {
  CSUtility* s = BootWithAds();
  ASSERT_EQ(s->interCPFinalData.size(), 2u);
  s->showCPAd();
  // Copied before the tap, because the tap moves CpInterIndex on to the next campaign.
  const std::string id = s->interCPFinalData[0].id;
  EXPECT_TRUE(Analytics::DefaultInstance().WasSent("CP_Inter_" + id + "_Shown"));
  EXPECT_FALSE(s->crossImage->activeSelf()) << "close button hidden during the countdown";
  // One second into the countdown of three the picture already takes taps, though the close button
  // is still hidden.
  RunFor(1.0);
  ASSERT_TRUE(s->CPImageClickable->GetComponent<Button>()->Click());  // before the close button shows
  EXPECT_FALSE(s->CPInter->activeSelf());
  ASSERT_FALSE(Application::openedUrls().empty());
  EXPECT_NE(Application::openedUrls().back().find("?id=com.busway."), std::string::npos);
  EXPECT_TRUE(Analytics::DefaultInstance().WasSent("CP_Inter_" + id + "_Clicked"));
  EXPECT_EQ(s->CpInterIndex, 1);

  s->showCPAd();
  // Closing with the button also moves the rotation on: from index 1 of two campaigns it wraps to
  // 0.
  RunFor(3.5);
  EXPECT_TRUE(s->crossImage->activeSelf()) << "close button after three seconds";
  ASSERT_TRUE(s->CPAdClose->Click());
  EXPECT_EQ(s->CpInterIndex, 0) << "back to the first after the last";
}

TEST_F(ServicesTest, IconWidgetsShareOneRotation) {
  CSUtility* s = BootWithAds();
  ASSERT_EQ(s->IconCPFinalData.size(), 3u);
  std::vector<std::string> shown;
  // Four widgets over three campaigns: the fourth must show the first campaign again.
  for (int i = 0; i < 4; ++i) {
    GameObject* o = GameObject::Create("Icon");
    o->SetActive(false);
    o->AddComponent<IconAds>()->CPImage = o->AddComponent<Image>();
    o->SetActive(true);
    shown.push_back(o->GetComponent<IconAds>()->mData.id);
  }
  EXPECT_EQ(shown[0], s->IconCPFinalData[0].id);
  EXPECT_EQ(shown[1], s->IconCPFinalData[1].id);
  EXPECT_EQ(shown[3], shown[0]);
  s->EnableCrossPromoIcon = false;
  GameObject* off = GameObject::Create("IconOff");
  // This object is active when the component is added, so the widget finds icons disabled and
  // switches its object off at once.
  off->AddComponent<IconAds>();
  EXPECT_FALSE(off->activeSelf());
}

TEST(PulseTest, ShrinksToNinetyThenSwingsBack) {
  float scale = 1.0f;
  bool growing = false;
  float low = 1.0f, high = 0.0f;
  for (int i = 0; i < 60; ++i) {
    PulseStep(scale, growing);
    low = std::min(low, scale);
    // The first steps are left out, as readings close to the starting 1.0 would satisfy the check
    // without any swing back.
    if (i > 15) high = std::max(high, scale);
  }
  EXPECT_NEAR(low, 0.89f, 0.006f);
  EXPECT_NEAR(high, 1.0f, 0.011f);
}

}  // namespace
}  // namespace busway
