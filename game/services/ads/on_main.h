#pragma once
// The hand-over every advert component makes: an advert's event arrives on the
// network's thread, and what it does runs on the main thread, and only if the
// component still lives by then.

#include <utility>

#include "engine/core/main_thread.h"
#include "engine/core/ref.h"

namespace busway {

// Safe to call from any thread with a Ref taken on the main thread: the Ref is
// only copied there, and asked whether its component lives on the main thread.
template <class Component, class Work>
void OnMain(Ref<Component> self, Work work) {
  MainThread::Post([self = std::move(self), work = std::move(work)]() mutable {
    if (Component* c = self.get()) work(*c);
  });
}

// A callback for another thread that hands its arguments to a member function
// of the component on the main thread: a load's completion, mostly.
template <class Component, class... Args>
auto OnMainCall(Ref<Component> self, void (Component::*handler)(Args...)) {
  return [self = std::move(self), handler](Args... args) {
    OnMain(self, [handler, ... args = std::move(args)](Component& c) mutable { (c.*handler)(std::move(args)...); });
  };
}

}  // namespace busway
