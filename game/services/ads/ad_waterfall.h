#pragma once
// AdWaterfall: how one advert kind walks its unit ids. A failed load moves on
// to the next id and loads again, until every id has failed. Each kind keeps
// its own position field and its own log lines; the waterfall is the one
// place that steps.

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

// How a kind counts its positions: from `first` (the services object counts
// its ids 1, 2, 3; the self-contained managers index their lists from 0), and
// whether a spent walk puts the position back at the first (the services
// object's does; the managers' stay on the last id until the next first load).
struct WaterfallNumbering {
  int32_t first = 0;
  bool spentStartsOver = false;
};

class AdWaterfall {
 public:
  using Line = std::function<void(const std::string&)>;

  AdWaterfall(WaterfallTexts texts, WaterfallNumbering numbering, Line log, Line event = nullptr);

  // Whether `position` names one of `count` ids.
  bool Holds(int32_t position, size_t count) const;

  // After the load of `position` failed: steps on and calls `load`, true; or
  // ends the walk and returns false: the ids are spent, or `walks` is false
  // (halted). The numbering and the texts say whether `position` then goes
  // back to the first.
  bool Failed(int32_t& position, size_t count, const std::function<void()>& load, bool walks = true) const;

 private:
  void Say(const std::string& text) const;
  void SayNext(int32_t position) const;
  void Report(const std::string& event) const;

  WaterfallTexts texts_;
  WaterfallNumbering numbering_;
  Line log_, event_;
};

}  // namespace busway
