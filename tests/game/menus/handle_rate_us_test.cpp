/*
 * Drives the rating dialog through its own controls and reads back the star pictures, the stored
 * RateDialogShown value and the opened addresses. FreshMenu resets the state and builds the dialog
 * on a new canvas, once before each test and again wherever a test needs another clean start. The
 * dialog and rating pointers belong to the latest build, so a copy kept across FreshMenu would
 * refer to the earlier one.
 */
#include "game/menus/handle_rate_us.h"

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/scenes/rating_dialog_builder.h"
#include "game/state/game_state.h"
#include "game/state/pref_keys.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {

class RatingDialogTest : public testing::EngineTest {
 protected:
  void SetUp() override { FreshMenu(); }
  // A fresh process with a menu canvas and the dialog opened on it.
  void FreshMenu() {
    // The base set-up runs here so that a table test gets it for each case. Opened addresses would
    // otherwise add up: the cases for 4 and 5 stars both expect exactly one.
    EngineTest::SetUp();
    ResetGameState();
    EmptyScene();
    Canvas* canvas = Canvas::Create("MenuCanvas");
    dialog = BuildRatingDialog(canvas->gameObject());
    rating = dialog->GetComponent<handleRateUs>();
    dialog->SetActive(true);  // as the menu's RateUs control does
    Frames(1);
  }
  void Click(const std::string& name) {
    EXPECT_EQ(UiDriver::Click(name, [this](int n) { Frames(n); }), "") << name;
  }
  // One letter per star, in order: "YYwww" means the first two are yellow. A star showing neither
  // picture gives '?', so it cannot pass for a white one.
  std::string Yellow() const {
    std::string stars;
    for (int i = 1; i <= 5; ++i) {
      const SpriteRef& sprite = GameObject::Find("Star" + std::to_string(i))->GetComponent<Image>()->sprite();
      stars += sprite == rating->YellowStar ? 'Y' : sprite == rating->whiteStar ? 'w' : '?';
    }
    return stars;
  }
  static bool Active(const char* name) { return GameObject::Find(name) != nullptr; }
  GameObject* dialog = nullptr;
  handleRateUs* rating = nullptr;
};

TEST_F(RatingDialogTest, ChosenStarsTurnYellowAndChoosingAgainRepaints) {
  ASSERT_NE(rating, nullptr);
  EXPECT_EQ(Yellow(), "wwwww");
  EXPECT_FALSE(Active("RateSubmit")) << "nothing to submit before a star is chosen";
  Click("Star5");
  EXPECT_EQ(Yellow(), "YYYYY");
  EXPECT_TRUE(Active("RateSubmit"));
  Click("Star2");
  EXPECT_EQ(Yellow(), "YYwww");
  EXPECT_EQ(rating->starNumber, 2);

  rating->StarClicked(9);  // a miswired control: bounded, not past the list
  EXPECT_EQ(rating->starNumber, 5);
  EXPECT_EQ(Yellow(), "YYYYY");
  // With three entries left, repainting must stop at the end of the list, and a choice of 0 is
  // raised to 1, the low end of the range.
  rating->Stars.resize(3);  // fewer controls than stars
  rating->StarClicked(0);
  EXPECT_EQ(rating->starNumber, 1);
}

TEST_F(RatingDialogTest, SubmittingThanksThePlayerAndOnlyFourOrFiveStarsOpenTheStore) {
  // 3 and 4 stand on either side of the limit for opening the store; 1 and 5 are the ends of the
  // range.
  struct Case {
    int stars;
    bool opensStore;
  } cases[] = {{1, false}, {3, false}, {4, true}, {5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stars);
    FreshMenu();
    Click("Star" + std::to_string(c.stars));
    EXPECT_FALSE(Active("ThanksNote"));
    Click("RateSubmit");
    EXPECT_TRUE(Active("ThanksNote"));
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::RateDialogShown), 1);
    if (c.opensStore) {
      ASSERT_EQ(Application::openedUrls().size(), 1u);
      EXPECT_EQ(Application::openedUrls()[0], "https://play.busway.example/store/apps/details?id=com.busway.game");
    } else {
      EXPECT_TRUE(Application::openedUrls().empty());
    }
  }
}

TEST_F(RatingDialogTest, DismissingHidesTheDialogAndIsRememberedButNotNowIsNoAnswer) {
  Click("RateLater");
  EXPECT_FALSE(dialog->activeSelf());
  // HasKey tells an absent key from a stored 0, so putting the question off must write nothing at
  // all.
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::RateDialogShown));

  dialog->SetActive(true);
  Frames(1);
  Click("Star4");
  Click("RateSubmit");
  Click("ThanksOk");
  EXPECT_FALSE(dialog->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::RateDialogShown), 1);
}

TEST_F(RatingDialogTest, StarPicturesAreStarsInWhiteAndYellow) {
  for (const SpriteRef& sprite : {rating->whiteStar, rating->YellowStar}) {
    ASSERT_TRUE(sprite && sprite->texture());
    const Texture& t = *sprite->texture();
    EXPECT_EQ(t.GetPixel(t.width() / 2, t.height() / 2).a, 1.0f) << "solid in the middle";
    EXPECT_EQ(t.GetPixel(2, 2).a, 0.0f) << "clear in the corners";
    // Rows count down from the top here, so y = 12 lies in the upper point and height - 4 between
    // the two lower ones.
    EXPECT_EQ(t.GetPixel(t.width() / 2, 12).a, 1.0f) << "a point at the top";
    EXPECT_EQ(t.GetPixel(t.width() / 2, t.height() - 4).a, 0.0f) << "a notch between the lower points";
  }
  Color white = rating->whiteStar->texture()->GetPixel(64, 64);
  Color yellow = rating->YellowStar->texture()->GetPixel(64, 64);
  // Blue is the channel that separates the two pictures: above 0.9 in white, below 0.3 in yellow.
  EXPECT_GT(white.b, 0.9f);
  EXPECT_LT(yellow.b, 0.3f);
  EXPECT_GT(yellow.r, 0.9f);
}

}  // namespace
}  // namespace busway
