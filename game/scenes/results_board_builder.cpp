/*
 * Builds the stars, times and coin line of the level-complete panel and hands them to a
 * ResultsBoard. The widgets are children of the panel, while the board sits on a separate object
 * created without a parent here and reaches them through its pointers. Stars start hidden and the
 * lines get no text here.
 */
#include "game/scenes/results_board_builder.h"

#include <string>

#include "engine/core/transform.h"
#include "engine/ui/ui.h"
#include "game/gameplay/results_board.h"
#include "game/scenes/star_sprite.h"

namespace busway {
namespace {

const Color kGold{1.0f, 0.80f, 0.10f, 1.0f};
const Color kSlot{1.0f, 1.0f, 1.0f, 0.18f};  // an empty place reads as "not won", not as missing
const Color kLine{0.95f, 0.95f, 0.95f, 1.0f};
constexpr float kStarSize = 130, kStarPitch = 170, kStarsY = 160;

// Anchors both corners to the parent's centre, so position is an offset from that centre and
// sizeDelta is the full size.
RectTransform* Box(const std::string& name, GameObject* parent, Vector2 position, Vector2 size) {
  RectTransform* rt = RectTransform::Create(name, parent);
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->set_anchoredPosition(position);
  rt->set_sizeDelta(size);
  return rt;
}

// StarSprite keeps one picture per name, so fill counts only the first time a name is used;
// another colour needs another sprite name.
Image* Picture(const std::string& name, GameObject* parent, Vector2 position, float size, const std::string& sprite,
               Color fill) {
  auto* image = Box(name, parent, position, {size, size})->gameObject()->AddComponent<Image>();
  image->set_sprite(StarSprite(sprite, fill));
  image->set_raycastTarget(false);
  return image;
}

Text* Line(const std::string& name, GameObject* parent, Vector2 position, Vector2 size, int fontSize, Color color) {
  auto* text = Box(name, parent, position, size)->gameObject()->AddComponent<Text>();
  text->set_fontSize(fontSize);
  text->set_color(color);
  text->set_raycastTarget(false);
  return text;
}

}  // namespace

ResultsBoard* BuildResultsBoard(GameObject* levelComplete) {
  auto* board = GameObject::Create("ResultsBoard")->AddComponent<ResultsBoard>();
  for (int i = 1; i <= 3; ++i) {
    // For i = 1, 2, 3 x is -170, 0, 170, which leaves 40 units between stars.
    Vector2 at{(i - 2) * kStarPitch, kStarsY};
    Image* slot = Picture("StarSlot" + std::to_string(i), levelComplete, at, kStarSize, "StarSlot", kSlot);
    // Drawn over its place, the same size.
    Image* star = Picture("ResultStar" + std::to_string(i), slot->gameObject(), {0, 0}, kStarSize, "GoldStar", kGold);
    star->gameObject()->SetActive(false);
    // Pushed left to right, so stars[0] is ResultStar1.
    board->stars.push_back(star->gameObject());
  }
  // Spans x from -490 to -10, and the best time 10 to 490, so the two never overlap.
  board->resultTime = Line("ResultTime", levelComplete, {-250, 40}, {480, 80}, 52, kLine);
  board->bestTime = Line("BestTime", levelComplete, {250, 40}, {480, 80}, 52, kLine);
  board->coinsEarned = Line("CoinsEarned", levelComplete, {0, -40}, {600, 70}, 48, kGold);
  return board;
}

}  // namespace busway
