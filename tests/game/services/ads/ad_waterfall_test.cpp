/*
 * Feeds failed loads to a walk down a list of adverts and checks where it goes next, whether it
 * loads again and what it says. Failed changes the position it is given, calls the load function
 * when there is a further step, and returns whether it did so. Log lines, loads and events are
 * gathered in one list, so their order is checked as well as their content.
 */
#include "game/services/ads/ad_waterfall.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace busway {
namespace {

// What one failed load makes the walk do, written as the lines it leaves:
// "load" where the next load starts, "event:" before a reported event.
struct Step {
  const char* name;
  // The number of the list's first entry. With three entries, position 3 is the last when counting
  // from 1 and position 2 when counting from 0.
  int32_t first;
  int32_t position;
  // False halts the walk: nothing loads, even with entries left.
  bool walks;
  bool nextBeforeLoad;
  // These two decide whether the position returns to the first entry, one after a halt and the
  // other after the last entry fails; otherwise it stays where it was.
  bool haltStartsOver;
  bool spentStartsOver;
  bool loads;
  int32_t positionAfter;
  std::vector<std::string> lines;
};

TEST(AdWaterfallTest, AFailedLoadStepsOnOrEndsTheWalk) {
  const std::vector<Step> steps = {
      {"first of three steps to the second", 1, 1, true, false, false, true, true, 2, {"stepping", "load", "next 2"}},
      {"the next line can come before the load", 1, 2, true, true, false, true, true, 3,
       {"stepping", "next 3", "load"}},
      {"the last failing ends the walk back at the first", 1, 3, true, false, false, true, false, 1,
       {"stepping", "spent", "none left", "event:spent-event"}},
      {"or on the last, where the numbering says so", 0, 2, true, false, false, false, false, 2,
       {"stepping", "spent", "none left", "event:spent-event"}},
      {"lists indexed from 0 walk the same", 0, 1, true, false, false, false, true, 2, {"stepping", "load", "next 2"}},
      {"a halted walk loads nothing and stays", 1, 2, false, false, false, true, false, 2,
       {"halted", "event:halted-event"}},
      {"a kind may start over when halted", 1, 2, false, false, true, true, false, 1,
       {"halted", "event:halted-event"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    std::vector<std::string> lines;
    WaterfallTexts texts{"stepping", "next ", step.nextBeforeLoad, {"spent", "none left"},
                         "spent-event", "halted", "halted-event", step.haltStartsOver};
    AdWaterfall walk(texts, {step.first, step.spentStartsOver}, [&](const std::string& l) { lines.push_back(l); },
                     [&](const std::string& e) { lines.push_back("event:" + e); });
    // A copy, because Failed moves the position in place.
    int32_t position = step.position;
    bool loaded = walk.Failed(position, 3, [&] { lines.push_back("load"); }, step.walks);
    EXPECT_EQ(loaded, step.loads);
    EXPECT_EQ(position, step.positionAfter);
    EXPECT_EQ(lines, step.lines);
  }
}

TEST(AdWaterfallTest, EmptyTextsAreLeftOutAndPositionsOutsideTheListAreNotHeld) {
  std::vector<std::string> lines;
  // No event function is given and the texts are empty, so this walk has to reach its end without
  // reporting.
  AdWaterfall walk({}, {}, [&](const std::string& l) { lines.push_back(l); });
  int32_t position = 0;
  // The position carries over: the first failure moves it from 0 to 1 and loads, and the second
  // finds no entry left out of two.
  EXPECT_TRUE(walk.Failed(position, 2, [] {}));
  EXPECT_FALSE(walk.Failed(position, 2, [] {}));
  EXPECT_TRUE(lines.empty()) << "a silent walk logs no number or blank line";
  EXPECT_TRUE(walk.Holds(0, 1));
  EXPECT_FALSE(walk.Holds(1, 1));
  EXPECT_FALSE(walk.Holds(-1, 1));
  EXPECT_FALSE(walk.Holds(0, 0)) << "an empty list holds nothing";
}

}  // namespace
}  // namespace busway
