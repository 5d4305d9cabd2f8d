/*
 * Keeps components in an array and each one's index in its own slots_ entry, so adding and
 * removing need no search.
 */
#include "engine/core/hook_list.h"

#include "engine/core/component.h"

namespace busway {

void HookList::Add(Component* c) {
  int32_t& slot = c->slots_[slotIndex_];
  if (slot >= 0) return;
  slot = static_cast<int32_t>(items_.size());
  items_.push_back(c);
}

void HookList::Remove(Component* c) {
  int32_t& slot = c->slots_[slotIndex_];
  if (slot < 0) return;
  items_[static_cast<size_t>(slot)] = nullptr;
  slot = -1;
  ++holes_;
  if (walking_ == 0) Compact();
}

// Order is kept: [a, null, c] becomes [a, c], and c's slot changes from 2 to 1.
void HookList::Compact() {
  size_t out = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (Component* c = items_[i]) {
      c->slots_[slotIndex_] = static_cast<int32_t>(out);
      items_[out++] = c;
    }
  }
  items_.resize(out);
  holes_ = 0;
}

}  // namespace busway
