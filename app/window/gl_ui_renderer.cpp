/*
 * Each frame the interface's graphics, the focus frame, the banners and the advert overlay are
 * turned into a flat list of UiItems, in painting order, and handed to the layer. The drawing
 * methods work out rectangles, colours and textures; Quad, RadialFill and TextQuad pack them into
 * items, and Add drops what cannot show and works out the pixels each item may touch. Nothing
 * reaches the window until Present, which calls Paint back for the items it needs painted again.
 * Coordinates are window pixels with y counted from the bottom.
 */
#include "app/window/gl_ui_renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "app/window/view_math.h"
#include "engine/core/transform.h"
#include "engine/ui/ui.h"
#include "sdk/ads/ad_network.h"
#include "sdk/ads/banner_frame.h"

namespace busway {
namespace {

TextAlign Horizontal(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft: case TextAnchor::MiddleLeft: case TextAnchor::LowerLeft: return TextAlign::Left;
    case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: return TextAlign::Right;
    default: return TextAlign::Center;
  }
}

// 0 bottom, 0.5 middle, 1 top.
float Vertical(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft: case TextAnchor::UpperCenter: case TextAnchor::UpperRight: return 1.0f;
    case TextAnchor::LowerLeft: case TextAnchor::LowerCenter: case TextAnchor::LowerRight: return 0.0f;
    default: return 0.5f;
  }
}

// The share of the spare width that goes to the left of a text: with 40 pixels to spare, 0, 20 or
// 40.
float HorizontalShare(TextAlign a) { return a == TextAlign::Left ? 0.0f : a == TextAlign::Right ? 1.0f : 0.5f; }

// The part of the sprite's texture to draw. Sprite rectangles count y from the
// bottom of the picture, as UI coordinates do; texture rows run top down.
QuadUv SpriteUv(const Sprite& sprite) {
  // The sprite must have a texture that is not empty, or this divides by zero; DrawImage checks
  // that first.
  const Texture& t = *sprite.texture();
  float w = static_cast<float>(t.width()), h = static_cast<float>(t.height());
  const Rect& r = sprite.rect();
  // In a texture 64 rows high, a sprite at y 0 and 16 high gets v0 = 48/64 = 0.75 and v1 = 1: the
  // last rows stored.
  return {r.x / w, (h - r.y - r.height) / h, (r.x + r.width) / w, (h - r.y) / h};
}

// The largest rectangle of the given width-to-height ratio inside `r`, centred: 200x100 at ratio 1
// becomes 100x100, moved 50 to the right. A ratio or side that is not positive gives `r` back
// unchanged, which also keeps the divisions valid.
Rect FitAspect(Rect r, float aspect) {
  if (aspect <= 0 || r.width <= 0 || r.height <= 0) return r;
  if (r.width / r.height > aspect) {
    float w = r.height * aspect;
    return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
  }
  float h = r.width / aspect;
  return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

void SetColor(Color c) { glColor4f(c.r, c.g, c.b, c.a); }

}  // namespace

// Depth testing is off, so only the order of the list decides what covers what: graphics first,
// then the focus frame, the banners and, when there is one, the overlay on top of all.
void GlUiRenderer::Draw(Vector2 screenSize, const AdOverlay* overlay) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(glm::value_ptr(OrthoMatrix(screenSize.x, screenSize.y)));
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  items_.clear();
  // Quad, RadialFill and TextQuad clip against this size, so it is set before anything is
  // gathered.
  screen_ = screenSize;
  if (UiSystem* ui = UiSystem::Find()) {
    // A graphic that is neither an Image nor a Text adds nothing to the list.
    ui->ForEachGraphic([this](const Graphic& g) {
          if (auto* image = dynamic_cast<const Image*>(&g)) DrawImage(*image);
      else if (auto* text = dynamic_cast<const Text*>(&g)) DrawText(*text);
    });
  }
  DrawFocus(screenSize);
  DrawBanners(screenSize);
  if (overlay) {
    if (auto view = overlay->view(screenSize)) DrawOverlay(*view, screenSize);
  }
  layer_.Present(items_, static_cast<int>(std::lround(screenSize.x)), static_cast<int>(std::lround(screenSize.y)),
                 &GlUiRenderer::Paint);
}

// A keyboard player must see where Enter goes: a bright frame just outside
// the focused control, thick enough to read at any window size.
void GlUiRenderer::DrawFocus(Vector2 screenSize) {
  FocusNavigator* navigator = FocusNavigator::Active();
  GameObject* focused = navigator ? navigator->focused() : nullptr;
  auto* rt = focused ? focused->GetComponent<RectTransform>() : nullptr;
  if (!rt) return;
  // 0.8% of the window's shorter side, never under 3 pixels: a side of 720 gives 5.76, rounded to
  // 6.
  float t = std::max(3.0f, std::round(std::min(screenSize.x, screenSize.y) * 0.008f));
  Rect r = rt->screenRect();
  r = {r.x - t, r.y - t, r.width + 2 * t, r.height + 2 * t};
  const Color c{0.0f, 1.0f, 1.0f, 1.0f};  // a cyan no panel uses
  // Bottom, top, left and right bars. They overlap at the corners, which does not show because the
  // colour is opaque.
  Quad({r.x, r.y, r.width, t}, c);
  Quad({r.x, r.y + r.height - t, r.width, t}, c);
  Quad({r.x, r.y, t, r.height}, c);
  Quad({r.x + r.width - t, r.y, t, r.height}, c);
}

// Both caches may delete textures here, and the gathered items hold bare ids, so this must not run
// between gathering and Present.
void GlUiRenderer::EndFrame() {
  texts_.EndFrame();
  textures_.DropUnused();
}

// `fill` keeps its default of -1, which is how Paint knows a plain quad.
void GlUiRenderer::Quad(Rect r, Color c, GLuint texture, QuadUv uv, float turn) {
  UiItem item;
  item.rect = r;
  item.color = c;
  item.texture = texture;
  item.uv = uv;
  item.turn = turn;
  Add(item, screen_);
}

void GlUiRenderer::RadialFill(Rect r, Color c, GLuint texture, QuadUv uv, float amount) {
  UiItem item;
  item.rect = r;
  item.color = c;
  item.texture = texture;
  item.uv = uv;
  // Clamping also keeps the value from going below 0, where Paint would take the item for a plain
  // quad.
  item.fill = std::clamp(amount, 0.0f, 1.0f);
  Add(item, screen_);
}

// A text's picture at (x, y), whole pixels. It touches only its ink: the
// rest of the picture is see-through, and the layer lays no more over the
// scene than that.
void GlUiRenderer::TextQuad(float x, float y, const GlText& t, Color c) {
  if (t.inkX0 >= t.inkX1) return;  // nothing but spaces
  UiItem item;
  item.rect = {x, y, static_cast<float>(t.width), static_cast<float>(t.height)};
  item.color = c;
  item.texture = t.id;
  // Ink rows count down from the top while y counts up. A picture 24 high at y 100 has its top at
  // 124, so ink rows [4, 20) cover y 104 to 120.
  const float top = y + static_cast<float>(t.height);
  Rect ink{x + static_cast<float>(t.inkX0), top - static_cast<float>(t.inkY1), static_cast<float>(t.inkX1 - t.inkX0),
           static_cast<float>(t.inkY1 - t.inkY0)};
  Add(item, screen_, &ink);
}

// The pixels an item may touch: its rectangle (or the part of it that
// shows, `touched`), turned, rounded out by one pixel for the smoothing of
// its edges.
void GlUiRenderer::Add(UiItem item, Vector2 screenSize, const Rect* touched) {
  if (item.color.a <= 0.0f || item.rect.width <= 0.0f || item.rect.height <= 0.0f) return;
  // With the stamp in the item, a reused id holding a new picture compares as different from last
  // frame's item, and the layer paints it again.
  item.upload = GlTextureCache::UploadOf(item.texture);
  Rect r = touched ? *touched : item.rect;
  float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
  if (item.turn != 0.0f) {
    // Half the width and height of the upright box around the turned rectangle: 100x20 turned by
    // 90 degrees gives hw = 10 and hh = 50. The absolute values make it hold for a turn in either
    // direction. TextQuad, which passes `touched`, leaves the turn at 0.
    float a = item.turn * Mathf::Deg2Rad, c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    Vector2 centre = r.center();
    float hw = 0.5f * (r.width * c + r.height * s), hh = 0.5f * (r.width * s + r.height * c);
    x0 = centre.x - hw, x1 = centre.x + hw, y0 = centre.y - hh, y1 = centre.y + hh;
  }
  // A span from 10.4 to 20.2 becomes the pixels [9, 22). These bounds decide what the layer clears
  // and repaints, so a box that is too small would leave stale pixels behind.
  item.x0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
  item.y0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
  item.x1 = std::min(static_cast<int>(std::ceil(screenSize.x)), static_cast<int>(std::ceil(x1)) + 1);
  item.y1 = std::min(static_cast<int>(std::ceil(screenSize.y)), static_cast<int>(std::ceil(y1)) + 1);
  if (item.x0 >= item.x1 || item.y0 >= item.y1) return;  // off the screen
  items_.push_back(item);
}

// The layer may call this several times for one item, once for each block it meets, with its own
// viewport, scissor and blending in force. So those are left alone here, and the texturing and
// matrix changes are undone before returning.
void GlUiRenderer::Paint(const UiItem& item) {
  const Rect& r = item.rect;
  const QuadUv& uv = item.uv;
  SetColor(item.color);
  if (item.texture) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, item.texture);
  }
  if (item.turn != 0.0f) {
    // A turned image (the steering wheel) turns about its centre.
    Vector2 centre = r.center();
    glPushMatrix();
    // OpenGL applies the last of these calls first: the centre moves to the origin, the picture
    // turns, then it moves back. A positive angle turns anticlockwise on screen.
    glTranslatef(centre.x, centre.y, 0);
    glRotatef(item.turn, 0, 0, 1);
    glTranslatef(-centre.x, -centre.y, 0);
  }
  if (item.fill >= 0.0f) {
    // A round timer: from the bottom, clockwise, `fill` of the full turn.
    constexpr int kSteps = 64;
    Vector2 centre = r.center();
    auto vertex = [&](Vector2 p) {
      // `s` and `t` are the point's shares of the rectangle from its bottom left corner. `t` = 0
      // maps to v1, because v0 is the top row.
      float s = (p.x - r.x) / r.width, t = (p.y - r.y) / r.height;
      glTexCoord2f(uv.u0 + (uv.u1 - uv.u0) * s, uv.v1 + (uv.v0 - uv.v1) * t);
      glVertex2f(p.x, p.y);
    };
    glBegin(GL_TRIANGLE_FAN);
    vertex(centre);
    // The slices are in proportion to the fill: a quarter takes 16, and the thinnest sliver still
    // gets one. Dividing by `steps` makes the last vertex land exactly on the end angle.
    int steps = std::max(1, static_cast<int>(std::ceil(kSteps * item.fill)));
    for (int i = 0; i <= steps; ++i) {
      // It starts at -90 degrees, straight down, and the angle falls from there, which is
      // clockwise with y upwards: a fill of 0.25 ends at -180 degrees, pointing left.
      float a = -Mathf::PI * 0.5f - 2.0f * Mathf::PI * item.fill * static_cast<float>(i) / steps;
      // The nearer of the vertical and horizontal sides stops the ray. A ray almost parallel to a
      // pair of sides gets 1e9 for them, so the other pair decides and nothing is divided by zero.
      Vector2 d{std::cos(a), std::sin(a)};
      // Out to the rectangle's edge, so a square picture is swept corner to corner.
      float reach = std::min(std::fabs(d.x) > 1e-6f ? 0.5f * r.width / std::fabs(d.x) : 1e9f,
                             std::fabs(d.y) > 1e-6f ? 0.5f * r.height / std::fabs(d.y) : 1e9f);
      vertex(centre + d * reach);
    }
    glEnd();
  } else {
    glBegin(GL_QUADS);
    glTexCoord2f(uv.u0, uv.v1); glVertex2f(r.x, r.y);
    glTexCoord2f(uv.u1, uv.v1); glVertex2f(r.x + r.width, r.y);
    glTexCoord2f(uv.u1, uv.v0); glVertex2f(r.x + r.width, r.y + r.height);
    glTexCoord2f(uv.u0, uv.v0); glVertex2f(r.x, r.y + r.height);
    glEnd();
  }
  if (item.turn != 0.0f) glPopMatrix();
  if (item.texture) glDisable(GL_TEXTURE_2D);
}

// Without a usable sprite texture the image is a plain rectangle in its colour, as texture stays
// 0. An image that is fully see-through is left out before its texture is looked up or uploaded.
void GlUiRenderer::DrawImage(const Image& image) {
  RectTransform* rt = image.rectTransform();
  Color c = image.drawColor();
  if (!rt || c.a <= 0.0f) return;
  Rect r = rt->screenRect();
  GLuint texture = 0;
  QuadUv uv;
  const SpriteRef& sprite = image.sprite();
  if (sprite && sprite->texture() && !sprite->texture()->empty()) {
    texture = textures_.Get(sprite->texture());
    uv = SpriteUv(*sprite);
    if (image.preserveAspect() && sprite->rect().height > 0) r = FitAspect(r, sprite->rect().width / sprite->rect().height);
  }
  // A turned image (the steering wheel) turns about its centre.
  float turn = rt->transform()->eulerAngles().z;
  // A turn within 0.01 degrees counts as none. Filled images go on to the fill cases below, which
  // pass no turn.
  if (std::fabs(turn) > 0.01f && image.type() != Image::Type::Filled) return Quad(r, c, texture, uv, turn);
  if (image.type() != Image::Type::Filled || image.fillAmount() >= 1.0f) return Quad(r, c, texture, uv);
  float fill = image.fillAmount();
  if (fill <= 0.0f) return;
  switch (image.fillMethod()) {
    case Image::FillMethod::Horizontal:
      r.width *= fill;
      // The texture range shrinks by the same share as the rectangle, so the picture is uncovered
      // from the left rather than squashed: with u from 0 to 0.5, a fill of 0.25 ends at 0.125.
      uv.u1 = uv.u0 + (uv.u1 - uv.u0) * fill;
      return Quad(r, c, texture, uv);
    case Image::FillMethod::Vertical:
      r.height *= fill;
      // The bottom edge, v1, stays and the top comes down: with v from 0 to 1, a fill of 0.25
      // moves v0 to 0.75, leaving the lowest quarter of the picture.
      uv.v0 = uv.v1 + (uv.v0 - uv.v1) * fill;
      return Quad(r, c, texture, uv);
    case Image::FillMethod::Radial360: return RadialFill(r, c, texture, uv, fill);
  }
}

// DrawText and DrawnTextSize both come through here, so the size reported is that of the picture
// drawn. The text must have a RectTransform; both callers check it.
const GlText& GlUiRenderer::Laid(const Text& text) {
  RectTransform* rt = text.rectTransform();
  Rect r = rt->screenRect();
  // The font size follows the vertical scale: 20 at a scale of 1.5 is 30 pixels. The wrap width
  // below is at least 1, because the cache takes 0 to mean no wrapping at all.
  float pixelSize = static_cast<float>(text.fontSize()) * rt->screenScale().y;
  return texts_.Get(text.text(), static_cast<int>(std::lround(pixelSize)), text.bold(),
                    std::max(1, static_cast<int>(r.width)), Horizontal(text.alignment()));
}

// This may render the text to learn its size, but that picture stays in the cache for the drawing
// to use.
Vector2 GlUiRenderer::DrawnTextSize(const Text& text) {
  if (!text.rectTransform() || text.text().empty()) return {};
  const GlText& t = Laid(text);
  return {static_cast<float>(t.width), static_cast<float>(t.height)};
}

void GlUiRenderer::DrawText(const Text& text) {
  RectTransform* rt = text.rectTransform();
  Color c = text.drawColor();
  if (!rt || c.a <= 0.0f || text.text().empty()) return;
  Rect r = rt->screenRect();
  TextAlign align = Horizontal(text.alignment());
  const GlText& t = Laid(text);
  if (!t.id) return;
  // Whole pixels keep glyphs sharp.
  float x = std::round(r.x + (r.width - static_cast<float>(t.width)) * HorizontalShare(align));
  // The spare height is negative when the text is taller than its box. A top-anchored text 40 high
  // in a box of 30 starts 10 below the box, so its top edge still meets the box's top.
  float y = std::round(r.y + (r.height - static_cast<float>(t.height)) * Vertical(text.alignment()));
  TextQuad(x, y, t, c);
}

// `area` only places the label, centred both ways. With a wrap width of 0 the text breaks only at
// its newlines and may run past the sides; DrawLabelWithin shrinks it first.
void GlUiRenderer::DrawLabel(const std::string& text, Rect area, float pixelSize, Color color, bool bold) {
  const GlText& t = texts_.Get(text, static_cast<int>(std::lround(pixelSize)), bold, 0, TextAlign::Center);
  if (!t.id) return;
  float x = std::round(area.x + (area.width - static_cast<float>(t.width)) * 0.5f);
  float y = std::round(area.y + (area.height - static_cast<float>(t.height)) * 0.5f);
  TextQuad(x, y, t, color);
}

void GlUiRenderer::DrawBanners(Vector2 screenSize) {
  banners_ = AdNetwork::Get().banners();
  // At the interface's scale, as every control is: a fixed-pixel rectangle
  // covered the panels' text in a small window.
  float scale = Canvas::ScaleFactorFor(screenSize);
  for (const BannerSnapshot& b : banners_) {
    if (!b.visible) continue;
    BannerFrame f = PlaceBanner(b, screenSize.x, screenSize.y, scale);
    Rect r{f.x, f.y, f.width, f.height};
    // The opaque background goes into the list before the card's text, or it would cover it.
    Quad(r, {0.93f, 0.93f, 0.95f, 1.0f});
    DrawBannerCard(r);
  }
}

void GlUiRenderer::DrawBannerCard(Rect card) {
  const Color ink{0.2f, 0.2f, 0.25f, 1.0f};
  const std::string title = AdOverlay::HouseTitle(AdKind::Banner);
  // A card of 320x50 counts as a strip, since 50 is under 160; one of 300x250 does not.
  if (card.height < card.width * 0.5f) {
    // A strip: one line.
    DrawLabelWithin("Advert \u00b7 " + title, card, card.height * 0.35f, ink, false);
    return;
  }
  // A rectangle: "Advert" above the title, each sized to the card's width rather than its height.
  DrawLabelWithin("Advert", {card.x, card.y + card.height * 0.55f, card.width, card.height * 0.3f}, card.height * 0.12f,
                  ink, false);
  // The title's band runs from 20% to 50% of the card's height and the one above from 55% to 85%,
  // so the two never overlap.
  DrawLabelWithin(title, {card.x, card.y + card.height * 0.2f, card.width, card.height * 0.3f}, card.height * 0.12f, ink,
                  true);
}

void GlUiRenderer::DrawLabelWithin(const std::string& text, Rect area, float pixelSize, Color color, bool bold) {
  // Text width grows with its size, so one measure tells how far to shrink a line that would spill off its area.
  const GlText& measured = texts_.Get(text, static_cast<int>(std::lround(pixelSize)), bold, 0, TextAlign::Center);
  // Leaves 5% of the width free on either side.
  float room = area.width * 0.9f;
  if (measured.id && static_cast<float>(measured.width) > room) {
    pixelSize = std::max(1.0f, std::floor(pixelSize * room / static_cast<float>(measured.width)));
  }
  DrawLabel(text, area, pixelSize, color, bold);
}

// Heights on the screen are shares of the window's height, while text sizes follow its shorter
// side, so a wide window does not swell the text. The backdrop covers the whole window and lets 4%
// of what lies beneath show through.
void GlUiRenderer::DrawOverlay(const AdOverlay::View& view, Vector2 screenSize) {
  float unit = std::min(screenSize.x, screenSize.y);
  Quad({0, 0, screenSize.x, screenSize.y}, {0.04f, 0.05f, 0.08f, 0.96f});
  DrawLabel(view.label, {0, screenSize.y * 0.68f, screenSize.x, unit * 0.06f}, unit * 0.035f, {0.7f, 0.72f, 0.78f, 1.0f},
            false);
  DrawLabel(view.title, {0, screenSize.y * 0.55f, screenSize.x, unit * 0.1f}, unit * 0.05f, Color::white(), true);
  std::string middle = view.secondsLeft > 0 ? std::to_string(view.secondsLeft)
                       : view.ad.rewarded   ? "Close to collect the reward"
                                            : "Thanks for watching";
  // The countdown's digits are twice the size of the closing sentence: 86 pixels against 43 when
  // the shorter side is 720.
  DrawLabel(middle, {0, screenSize.y * 0.35f, screenSize.x, unit * 0.15f}, unit * (view.secondsLeft > 0 ? 0.12f : 0.06f),
            {0.85f, 0.87f, 0.9f, 1.0f}, false);
  // This sets only the look of the button, bright with bold dark text once the count is 0; presses
  // are not handled here.
  bool closable = view.secondsLeft == 0;
  Quad(view.button, closable ? Color{0.95f, 0.95f, 0.95f, 1.0f} : Color{0.3f, 0.32f, 0.36f, 1.0f});
  DrawLabel(view.buttonLabel, view.button, view.button.height * 0.45f,
            closable ? Color{0.05f, 0.05f, 0.08f, 1.0f} : Color{0.85f, 0.85f, 0.88f, 1.0f}, closable);
}

}  // namespace busway
