#pragma once
// AdWaterfall: how one advert kind walks its unit ids. A failed load moves on
// to the next id and loads again; when every id has failed the walk ends and
// the next load starts over at the first. Each kind keeps its own position
// field and its own log lines; the waterfall is the one place that steps.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace busway {

// What a kind logs and reports on its walk. An empty text or event is left out.
// Tables of these are written a stage a line: stepping on, spent, halted.
struct WaterfallTexts {
  std::string stepping;         // before each step on
  std::string next;             // followed by the next position's number
  bool nextBeforeLoad = false;  // `next` is logged before the load starts (else after)
  std::vector<std::string> exhausted;  // every id failed
  std::string exhaustedEvent;
  std::string halted;  // walking is switched off and the one id failed
  std::string haltedEvent;
  bool haltedStartsOver = false;  // a halt also puts the position back at the first id
};

class AdWaterfall {
 public:
  using Line = std::function<void(const std::string&)>;

  // Positions are numbered from `first`: the services object counts its ids
  // 1, 2, 3, the self-contained managers index their lists from 0.
  AdWaterfall(WaterfallTexts texts, int32_t first, Line log, Line event = nullptr);

  // Whether `position` names one of `count` ids.
  bool Holds(int32_t position, size_t count) const;

  // After the load of `position` failed: steps on and calls `load`, true; or
  // ends the walk and returns false: the ids are spent (`position` goes back
  // to the first), or `walks` is false (halted: `position` stays, unless the
  // kind's texts say it starts over).
  bool Failed(int32_t& position, size_t count, const std::function<void()>& load, bool walks = true) const;

 private:
  void Say(const std::string& text) const;
  void SayNext(int32_t position) const;
  void Report(const std::string& event) const;

  WaterfallTexts texts_;
  int32_t first_;
  Line log_, event_;
};

}  // namespace busway
