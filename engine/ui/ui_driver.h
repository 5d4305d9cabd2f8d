#pragma once
// Drives the interface as a finger would, for the script runner and tests.
// The pointer goes through the input feeds, so the game sees exactly a tap.
//
// Click and Hold return an empty string on success, otherwise the reason
// (no such active object, not interactable, covered by another control, ...).
// `runFrames(n)` runs n frames of 1/60 s each; the runner owns the loop.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace busway {

class GameObject;

class UiDriver {
 public:
  using RunFrames = std::function<void(int frames)>;

  // Press at the centre of the one active object named `name`, run a frame,
  // release, run a frame.
  static std::string Click(std::string_view name, const RunFrames& runFrames);
  // Press on it, run frames for `seconds` of real time, release, run a frame.
  static std::string Hold(std::string_view name, double seconds, const RunFrames& runFrames);
  // The text shown by the text widget on the active object `name` (or the first
  // one inside it); nullopt with the reason in `whyNot` when there is none.
  static std::optional<std::string> TextOf(std::string_view name, std::string* whyNot = nullptr);

  // Whether the button on the active object `name` takes clicks now (its own
  // flag and its canvas groups); nullopt with the reason when there is no
  // such button.
  static std::optional<bool> Interactable(std::string_view name, std::string* whyNot = nullptr);
  // The sprite name of the image on the active object `name` ("" for a flat
  // colour); nullopt with the reason when there is no image.
  static std::optional<std::string> SpriteOf(std::string_view name, std::string* whyNot = nullptr);
  // Pointer down at `from`, moved in a straight line to `to` over `seconds` of
  // real time, one step a frame, released there; then a frame. Screen pixels,
  // origin at the bottom left. The reason when the arguments are unusable.
  static std::string Drag(Vector2 from, Vector2 to, double seconds, const RunFrames& runFrames);

  // Finger `finger` (1 or more) goes down at the centre of `name` and a frame
  // runs; it stays down over the frames that follow, until TouchUp lifts it
  // (and runs a frame), so several fingers can hold controls together.
  static std::string TouchDown(int finger, std::string_view name, const RunFrames& runFrames);
  static std::string TouchUp(int finger, const RunFrames& runFrames);

  // The one active object of that name that a tap would target, or null with the reason.
  static GameObject* FindControl(std::string_view name, std::string& whyNot);
  // Why a tap at the centre of `control` would not reach it; empty when it would.
  static std::string CheckReachable(GameObject* control, bool needsInteractable);
};

}  // namespace busway
