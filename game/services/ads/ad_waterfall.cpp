/*
 * Moves on to the next numbered entry when a load fails, logging and reporting with the texts
 * given at construction. The position belongs to the caller and is changed by reference.
 */
#include "game/services/ads/ad_waterfall.h"

#include <utility>

namespace busway {

AdWaterfall::AdWaterfall(WaterfallTexts texts, WaterfallNumbering numbering, Line log, Line event)
    : texts_(std::move(texts)), numbering_(numbering), log_(std::move(log)), event_(std::move(event)) {}

// The lower bound is tested first, since a negative difference would become a huge size_t.
bool AdWaterfall::Holds(int32_t position, size_t count) const {
  return position >= numbering_.first && static_cast<size_t>(position - numbering_.first) < count;
}

// Returns true only if another load was started. With first = 1 and count = 3, position 2 becomes
// 3 and loads; position 3 is exhausted.
bool AdWaterfall::Failed(int32_t& position, size_t count, const std::function<void()>& load, bool walks) const {
  if (!walks) {
    if (texts_.haltedStartsOver) position = numbering_.first;
    Say(texts_.halted);
    Report(texts_.haltedEvent);
    return false;
  }
  Say(texts_.stepping);
  if (!Holds(position + 1, count)) {
    if (numbering_.spentStartsOver) position = numbering_.first;
    for (const std::string& line : texts_.exhausted) Say(line);
    Report(texts_.exhaustedEvent);
    return false;
  }
  ++position;
  if (texts_.nextBeforeLoad) SayNext(position);
  load();
  if (!texts_.nextBeforeLoad) SayNext(position);
  return true;
}

void AdWaterfall::Say(const std::string& text) const {
  if (!text.empty() && log_) log_(text);
}

void AdWaterfall::SayNext(int32_t position) const {
  if (!texts_.next.empty()) Say(texts_.next + std::to_string(position));
}

void AdWaterfall::Report(const std::string& event) const {
  if (!event.empty() && event_) event_(event);
}

}  // namespace busway
