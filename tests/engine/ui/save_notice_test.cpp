/*
 * Checks that the save notice appears while preferences cannot be written, disappears once a write
 * succeeds, and never blocks presses. Each test points the world's preferences at a place that
 * fails, sets a value to cause a save, then runs frames so the notice can react.
 */
#include "engine/ui/save_notice.h"

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "tests/support/fresh_process.h"
#include "tests/support/small_disk.h"

namespace busway {
namespace {

class SaveNoticeTest : public testing::EngineTest {};

TEST_F(SaveNoticeTest, ShowsWhileSavesFailAndGoesWithTheFirstThatWorks) {
  testing::SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << disk.reason();
  EmptyScene();
  World::Get().set_prefs(Preferences(disk.File("prefs.json")));
  SaveNotice* notice = SaveNotice::Create();
  Frames(2);
  EXPECT_FALSE(notice->showing());

  // The disk has to be full before the value is set, or the save would succeed.
  disk.Fill();
  PlayerPrefs::SetInt("Coins", 5);
  Frames(2);
  EXPECT_TRUE(notice->showing());
  EXPECT_TRUE(Active("SaveNoticeStrip"));

  disk.Free();
  // Nothing new is set after space is freed, so it is the timed retry that saves; the extra 0.1 s
  // carries the run past it.
  RunFor(Preferences::kRetrySeconds + 0.1);
  EXPECT_FALSE(notice->showing());
}

TEST_F(SaveNoticeTest, PressesGoThroughTheStripToTheControlBelow) {
  EmptyScene();
  Canvas* canvas = Canvas::Create("Menu");
  // Right under the strip, as a menu's bottom row would be.
  RectTransform* rect = RectTransform::Create("Top", canvas->gameObject());
  rect->set_anchorMin({0.5f, 0.0f});
  rect->set_anchorMax({0.5f, 0.0f});
  rect->set_pivot({0.5f, 0.0f});
  rect->set_anchoredPosition({0.0f, 16.0f});
  rect->set_sizeDelta({300.0f, 64.0f});
  rect->gameObject()->AddComponent<Image>();
  int clicks = 0;
  rect->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  SaveNotice::Create();
  // Programs cannot create files under /proc, so this save fails without needing a small disk.
  World::Get().set_prefs(Preferences("/proc/busway-cannot-save-here/prefs.json"));
  PlayerPrefs::SetInt("Coins", 5);
  Frames(2);
  ASSERT_TRUE(Active("SaveNoticeStrip"));
  EXPECT_EQ(UiDriver::Click("Top", [this](int n) { Frames(n); }), "");
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace busway
