// Commands that look at what moves: where an element or object is, how
// opaque it is and how large, so a script can follow a slide, a fade or a
// pulse frame by frame.

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "app/script/script_commands.h"
#include "engine/core/core.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui.h"

namespace busway {
namespace {

constexpr float kPositionTolerance = 0.01f;
constexpr float kAlphaTolerance = 0.005f;
constexpr float kScaleTolerance = 0.005f;

std::optional<float> ParseNumber(const std::string& word) {
  float v = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (error != std::errc{} || end != word.data() + word.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::string NeedNumbers(const ScriptLine& l, size_t from) {
  for (size_t i = from; i < l.args.size(); ++i) {
    if (!ParseNumber(l.args[i])) return "expected a number, not \"" + l.args[i] + "\"";
  }
  return "";
}

// The active object of that name, else any of that name (so an inactive one
// can still be checked), else null.
GameObject* Named(const std::string& name) {
  GameObject* active = nullptr;
  GameObject* any = nullptr;
  World::Get().ForEachLoadedRoot([&](GameObject* root) {
    for (Transform* t : root->GetComponentsInChildren<Transform>(true)) {
      GameObject* o = t->gameObject();
      if (o->name() != name) continue;
      if (!any) any = o;
      if (!active && o->activeInHierarchy()) active = o;
    }
  });
  return active ? active : any;
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }
std::string Num(float v) { return fmt::format("{:g}", v); }

// An interface element by its anchored position, a scene object on the ground plane.
Vector2 PlaceOf(GameObject* o) {
  if (auto* rect = o->GetComponent<RectTransform>()) return rect->anchoredPosition();
  Vector3 p = o->transform()->position();
  return {p.x, p.z};
}

std::string Place(Vector2 at) { return "(" + Num(at.x) + ", " + Num(at.y) + ")"; }

CommandOutcome ExpectPosition(ScriptContext&, const ScriptLine& l) {
  float x = *ParseNumber(l.args[1]), y = *ParseNumber(l.args[2]);
  std::string want = Quote(l.args[0]) + " at (" + Num(x) + ", " + Num(y) + ")";
  GameObject* o = Named(l.args[0]);
  if (!o) return CommandOutcome::Fail(want, "no object of that name");
  Vector2 at = PlaceOf(o);
  if (std::fabs(at.x - x) <= kPositionTolerance && std::fabs(at.y - y) <= kPositionTolerance) {
    return CommandOutcome::Pass();
  }
  return CommandOutcome::Fail(want, Place(at));
}

CommandOutcome PrintPosition(ScriptContext&, const ScriptLine& l) {
  GameObject* o = Named(l.args[0]);
  return PrintLine(l, Quote(l.args[0]) + (o ? " at " + Place(PlaceOf(o)) : ": no object of that name"));
}

CommandOutcome ExpectAlpha(ScriptContext&, const ScriptLine& l) {
  float a = *ParseNumber(l.args[1]);
  std::string want = Quote(l.args[0]) + " at alpha " + Num(a);
  GameObject* o = Named(l.args[0]);
  if (!o) return CommandOutcome::Fail(want, "no object of that name");
  std::optional<float> alpha;
  if (auto* graphic = o->GetComponent<Graphic>()) {
    alpha = graphic->alpha();
  } else if (auto* renderer = o->GetComponent<MeshRenderer>()) {
    alpha = renderer->sharedMaterial()->color().a;
  } else if (auto* group = o->GetComponent<CanvasGroup>()) {
    alpha = group->alpha();
  }
  if (!alpha) return CommandOutcome::Fail(want, "no image, text, renderer or canvas group on it");
  if (std::fabs(*alpha - a) <= kAlphaTolerance) return CommandOutcome::Pass();
  return CommandOutcome::Fail(want, "alpha " + Num(*alpha));
}

// The colour of the image or text on NAME, else of its renderer's material:
// a dashboard key's tint shows the state of its light or aid.
CommandOutcome ExpectColor(ScriptContext&, const ScriptLine& l) {
  float want[3] = {*ParseNumber(l.args[1]), *ParseNumber(l.args[2]), *ParseNumber(l.args[3])};
  std::string wanted = Quote(l.args[0]) + " coloured (" + Num(want[0]) + ", " + Num(want[1]) + ", " + Num(want[2]) + ")";
  GameObject* o = Named(l.args[0]);
  if (!o) return CommandOutcome::Fail(wanted, "no object of that name");
  std::optional<Color> color;
  if (auto* graphic = o->GetComponent<Graphic>()) {
    color = graphic->color();
  } else if (auto* renderer = o->GetComponent<MeshRenderer>()) {
    color = renderer->sharedMaterial()->color();
  }
  if (!color) return CommandOutcome::Fail(wanted, "no image, text or renderer on it");
  float got[3] = {color->r, color->g, color->b};
  bool same = true;
  for (int i = 0; i < 3; ++i) same = same && std::fabs(got[i] - want[i]) <= kAlphaTolerance;
  if (same) return CommandOutcome::Pass();
  return CommandOutcome::Fail(wanted, "(" + Num(got[0]) + ", " + Num(got[1]) + ", " + Num(got[2]) + ")");
}

// Interface elements are flat (a pulse leaves z at 0), so x and y are what a player sees.
CommandOutcome ExpectScale(ScriptContext&, const ScriptLine& l) {
  float s = *ParseNumber(l.args[1]);
  std::string want = Quote(l.args[0]) + " at scale " + Num(s);
  GameObject* o = Named(l.args[0]);
  if (!o) return CommandOutcome::Fail(want, "no object of that name");
  Vector3 scale = o->transform()->localScale();
  if (std::fabs(scale.x - s) <= kScaleTolerance && std::fabs(scale.y - s) <= kScaleTolerance) {
    return CommandOutcome::Pass();
  }
  return CommandOutcome::Fail(want, "scale (" + Num(scale.x) + ", " + Num(scale.y) + ")");
}

// Where NAME stands from OTHER (the line's first two words) on the ground
// plane, with OTHER for its facing; the failure naming the one missing when
// either is not in the scene.
struct GroundOffset {
  Transform* other = nullptr;
  Vector3 offset;
};
std::optional<CommandOutcome> FindGroundOffset(const ScriptLine& l, const std::string& want, GroundOffset& found) {
  GameObject* o = Named(l.args[0]);
  GameObject* other = Named(l.args[1]);
  if (!o || !other) return CommandOutcome::Fail(want, "no object named " + Quote(l.args[o ? 1 : 0]));
  found.other = other->transform();
  found.offset = o->transform()->position() - other->transform()->position();
  return std::nullopt;
}

// NAME on the side OTHER faces (ahead) or on the other side (behind), on the
// ground plane: where a camera stands against its vehicle, whatever the level.
CommandOutcome ExpectSide(const ScriptLine& l, bool ahead) {
  std::string want = Quote(l.args[0]) + (ahead ? " ahead of " : " behind ") + Quote(l.args[1]);
  GroundOffset g;
  if (auto missing = FindGroundOffset(l, want, g)) return *missing;
  Vector3 facing = g.other->forward();
  float along = facing.x * g.offset.x + facing.z * g.offset.z;
  if (ahead ? along > 0 : along < 0) return CommandOutcome::Pass();
  return CommandOutcome::Fail(want, Num(along) + " m along its facing");
}

// How far apart two scene objects stand on the ground: a drive that went the
// wrong way, or nowhere, stays close to where it started.
CommandOutcome ExpectApart(ScriptContext&, const ScriptLine& l) {
  float metres = *ParseNumber(l.args[2]);
  std::string want = Quote(l.args[0]) + " at least " + Num(metres) + " m from " + Quote(l.args[1]);
  GroundOffset g;
  if (auto missing = FindGroundOffset(l, want, g)) return *missing;
  float apart = std::hypot(g.offset.x, g.offset.z);
  if (apart >= metres) return CommandOutcome::Pass();
  return CommandOutcome::Fail(want, Num(apart) + " m");
}

// Which side of OTHER's facing NAME lies on, on the ground: right is where
// OTHER would turn to with the wheel to the right.
CommandOutcome ExpectAbeam(const ScriptLine& l, bool right) {
  std::string want = Quote(l.args[0]) + (right ? " right of " : " left of ") + Quote(l.args[1]);
  GroundOffset g;
  if (auto missing = FindGroundOffset(l, want, g)) return *missing;
  Vector3 side = g.other->right();
  float across = side.x * g.offset.x + side.z * g.offset.z;
  if (right ? across > 0 : across < 0) return CommandOutcome::Pass();
  return CommandOutcome::Fail(want, Num(across) + " m to the right of its facing");
}

}  // namespace

void RegisterPresentationCommands() {
  ScriptCommands::Register({"expect-right-of", "expect-right-of NAME OTHER", 2, 2, nullptr,
                            [](ScriptContext&, const ScriptLine& l) { return ExpectAbeam(l, true); }});
  ScriptCommands::Register({"expect-left-of", "expect-left-of NAME OTHER", 2, 2, nullptr,
                            [](ScriptContext&, const ScriptLine& l) { return ExpectAbeam(l, false); }});
  ScriptCommands::Register({"expect-ahead", "expect-ahead NAME OTHER", 2, 2, nullptr,
                            [](ScriptContext&, const ScriptLine& l) { return ExpectSide(l, true); }});
  ScriptCommands::Register({"expect-behind", "expect-behind NAME OTHER", 2, 2, nullptr,
                            [](ScriptContext&, const ScriptLine& l) { return ExpectSide(l, false); }});
  ScriptCommands::Register({"expect-apart", "expect-apart NAME OTHER METRES", 3, 3,
                            [](const ScriptLine& l) { return NeedNumbers(l, 2); }, ExpectApart});
  ScriptCommands::Register({"expect-position", "expect-position NAME X Y", 3, 3,
                            [](const ScriptLine& l) { return NeedNumbers(l, 1); }, ExpectPosition});
  ScriptCommands::Register({"expect-alpha", "expect-alpha NAME A", 2, 2,
                            [](const ScriptLine& l) { return NeedNumbers(l, 1); }, ExpectAlpha});
  ScriptCommands::Register({"expect-color", "expect-color NAME R G B", 4, 4,
                            [](const ScriptLine& l) { return NeedNumbers(l, 1); }, ExpectColor});
  ScriptCommands::Register({"expect-scale", "expect-scale NAME S", 2, 2,
                            [](const ScriptLine& l) { return NeedNumbers(l, 1); }, ExpectScale});
  ScriptCommands::Register({"print-position", "print-position NAME", 1, 1, nullptr, PrintPosition});
}

}  // namespace busway
