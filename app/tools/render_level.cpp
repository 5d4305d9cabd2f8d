/*
 * Draws a level from above as a PNG with a legend beside it. RunRenderLevel checks the options,
 * loads the level, builds its objects in the World and paints them on a Canvas; WithLegend then
 * sets that canvas beside a text panel. Later paint covers earlier paint, so the order of the
 * drawing steps decides what is visible. Colours are entered in the legend as they are drawn. The
 * World is shared state: it is cleared before the build and again once the objects are no longer
 * needed.
 */
#include "app/tools/render_level.h"

#include <filesystem>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <cstdio>
#include <cstdint>
#include <vector>

#include "app/runtime/data_folders.h"
#include "app/tools/map_kinds.h"
#include "app/tools/picture_text.h"
#include "app/tools/png_file.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/content/content.h"

namespace busway {
namespace {

// The ground seen from above: world x runs to the right and world z runs up the picture, so row 0
// lies at maxZ. Scale is pixels a metre.
class Canvas {
 public:
  Canvas(float minX, float minZ, float maxX, float maxZ, float scale)
      : minX_(minX), maxZ_(maxZ), scale_(scale),
        width_(static_cast<int>((maxX - minX) * scale) + 1), height_(static_cast<int>((maxZ - minZ) * scale) + 1),
        pixels_(static_cast<size_t>(width_) * height_ * 3) {}

  int width() const { return width_; }
  int height() const { return height_; }
  const uint8_t* data() const { return pixels_.data(); }
  const std::vector<uint8_t>& pixels() const { return pixels_; }

  void Fill(const Color& c) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) Put(x, y, c);
  }
  // A rectangle of the ground: centre, yaw in degrees, size across (x) and along (z).
  void Rect(const Vector3& centre, float yaw, float sizeX, float sizeZ, const Color& c) {
    float h = yaw * Mathf::Deg2Rad, cs = std::cos(h), sn = std::sin(h);
    // Half the diagonal, so the searched square holds the rectangle at any yaw: 3 by 4 m gives 2.5
    // m.
    float reach = 0.5f * std::sqrt(sizeX * sizeX + sizeZ * sizeZ);
    Span(centre, reach, [&](float wx, float wz) {
      float dx = wx - centre.x, dz = wz - centre.z;
      // Turns the offset into the rectangle's own axes. At yaw 90 the along value equals dx, so
      // the rectangle's length lies along world x.
      float across = dx * cs - dz * sn, along = dx * sn + dz * cs;
      return std::fabs(across) <= sizeX * 0.5f && std::fabs(along) <= sizeZ * 0.5f;
    }, c);
  }
  // The default hole of -1 is below any distance, so the disc is filled; a hole of 0 or more
  // leaves the middle unpainted and gives a ring.
  void Disc(const Vector3& centre, float radius, const Color& c, float hole = -1.0f) {
    Span(centre, radius, [&](float wx, float wz) {
      float d = std::hypot(wx - centre.x, wz - centre.z);
      return d <= radius && d > hole;
    }, c);
  }

 private:
  // Tests the pixels of a square around the centre and paints those the shape contains. The square
  // is clamped to the picture, which keeps Put in range; for a shape wholly outside, a start
  // passes its end and nothing is drawn.
  template <class Inside>
  void Span(const Vector3& centre, float reach, Inside&& inside, const Color& c) {
    // One pixel more on each side, so rounding does not clip the shape's edge.
    reach += 1.0f / scale_;
    int x0 = std::max(0, Px(centre.x - reach)), x1 = std::min(width_ - 1, Px(centre.x + reach));
    int y0 = std::max(0, Py(centre.z + reach)), y1 = std::min(height_ - 1, Py(centre.z - reach));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        // The middle of the pixel is tested, not its corner: with minX 0 and 10 pixels a metre,
        // column 3 stands for x = 0.35.
        float wx = minX_ + (x + 0.5f) / scale_, wz = maxZ_ - (y + 0.5f) / scale_;
        if (inside(wx, wz)) Put(x, y, c);
      }
    }
  }
  // Floor rather than a plain cast, which would pull -0.5 to column 0 instead of -1.
  int Px(float x) const { return static_cast<int>(std::floor((x - minX_) * scale_)); }
  int Py(float z) const { return static_cast<int>(std::floor((maxZ_ - z) * scale_)); }
  // Does no range check: Fill and Span keep x and y inside the picture, and a new caller must do
  // the same.
  void Put(int x, int y, const Color& c) {
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 3];
    p[0] = static_cast<uint8_t>(Mathf::Clamp01(c.r) * 255.0f);
    p[1] = static_cast<uint8_t>(Mathf::Clamp01(c.g) * 255.0f);
    p[2] = static_cast<uint8_t>(Mathf::Clamp01(c.b) * 255.0f);
  }

  float minX_, maxZ_, scale_;
  int width_, height_;
  std::vector<uint8_t> pixels_;
};

// Heading on the ground in degrees, 0 along +z and 90 along +x, the convention Rect expects.
float Yaw(const Transform* t) {
  Vector3 f = t->forward();
  return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

// What a colour on the picture stands for.
using LegendEntry = MapKind;

// Entries are told apart by label, so a kind is listed once, at the place where it was first
// drawn.
void AddEntry(std::vector<LegendEntry>& legend, const MapKind& kind) {
  for (const LegendEntry& e : legend) {
    if (e.label == kind.label) return;
  }
  legend.push_back(kind);
}

// Draws the renderer in its kind's colour and names the colours it used.
void DrawRenderer(Canvas& canvas, const MeshRenderer& r, std::vector<LegendEntry>& legend) {
  const Transform* t = r.transform();
  // The world scale is used directly as the size in metres, which takes a shape to be one unit
  // wide at scale 1.
  Vector3 s = t->lossyScale();
  const MapKind& kind = MapKindOf(*r.gameObject());
  AddEntry(legend, kind);
  switch (r.shape()) {
    case PrimitiveType::Box:
    case PrimitiveType::Plane: canvas.Rect(t->position(), Yaw(t), s.x, s.z, kind.color); break;
    // A ring of black keeps small hurdles readable on the road.
    default: {
      if (r.gameObject()->CompareTag("Hurdle")) {
        const MapKind& outline = MapMark("Outline of a round hurdle");
        AddEntry(legend, outline);
        // The outline goes down first and the kind's colour covers its middle, leaving a rim of
        // 0.15 m: a hurdle 0.4 m wide gets a disc of radius 0.35, then one of 0.2.
        canvas.Disc(t->position(), 0.5f * std::max(s.x, s.z) + 0.15f, outline.color);
      }
      canvas.Disc(t->position(), 0.5f * std::max(s.x, s.z), kind.color);
      break;
    }
  }
}

// The level on the left, a panel with the title and the legend on the right.
std::vector<uint8_t> WithLegend(const Canvas& level, const std::string& title, const std::string& subtitle,
                                const std::vector<LegendEntry>& legend, int& width, int& height) {
  constexpr int kPanel = 300, kPad = 14, kTitle = 26, kText = 17, kRow = 30, kSwatch = 20;
  // Room for the title, the subtitle and a row for each entry: five entries need 42 + 26 + 17 +
  // 150 + 14 = 249 pixels.
  int panelHeight = kPad * 3 + kTitle + kText + static_cast<int>(legend.size()) * kRow + kPad;
  width = level.width() + kPanel;
  // The taller side sets the height, so a small level does not cut off the legend. The space left
  // below the level is filled with the ground's colour.
  height = std::max(level.height(), panelHeight);
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  auto put = [&](int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    p[0] = static_cast<uint8_t>(Mathf::Clamp01(c.r) * 255.0f);
    p[1] = static_cast<uint8_t>(Mathf::Clamp01(c.g) * 255.0f);
    p[2] = static_cast<uint8_t>(Mathf::Clamp01(c.b) * 255.0f);
  };
  const Color panel(0.11f, 0.12f, 0.15f);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) put(x, y, x < level.width() ? Color(0.32f, 0.55f, 0.28f) : panel);
  }
  for (int y = 0; y < level.height(); ++y) {
    // Copied row by row because the combined picture's rows are 300 pixels longer than the
    // level's.
    std::copy_n(&level.pixels()[static_cast<size_t>(y) * level.width() * 3], level.width() * 3,
                &rgb[static_cast<size_t>(y) * width * 3]);
  }
  PictureText text;
  int x = level.width() + kPad, y = kPad;
  text.Draw(rgb, width, height, x, y, title, kTitle, Color(1, 1, 1));
  y += kTitle + kPad / 2;
  text.Draw(rgb, width, height, x, y, subtitle, kText, Color(0.75f, 0.78f, 0.82f));
  y += kText + kPad * 2;
  for (const LegendEntry& e : legend) {
    for (int dy = 0; dy < kSwatch; ++dy) {
      for (int dx = 0; dx < kSwatch; ++dx) {
        // Distance from the swatch's centre to the pixel's middle: dx = 0 gives -9.5 and dx = 19
        // gives 9.5. A ring keeps distances from 6 to 10.
        float r = std::hypot(dx - kSwatch / 2.0f + 0.5f, dy - kSwatch / 2.0f + 0.5f);
        bool inside = e.ring ? (r <= kSwatch / 2.0f && r >= kSwatch / 2.0f - 4) : true;
        if (inside) put(x + dx, y + dy, e.color);
      }
    }
    text.Draw(rgb, width, height, x + kSwatch + 10, y + (kSwatch - kText) / 2 - 1, e.label, kText, Color(0.92f, 0.93f, 0.95f));
    y += kRow;
  }
  return rgb;
}

}  // namespace

int RunRenderLevel(const RenderLevelOptions& options) {
  GameMode mode = GameMode::Classic;
  if (!options.mode.empty() && !ParseGameMode(options.mode, mode)) {
    std::fprintf(stderr, "render-level: unknown mode \"%s\" (classic, pro or reverse)\n", options.mode.c_str());
    return 1;
  }
  // Without this check an empty mode and no file would quietly draw a Classic level, the value
  // mode starts with.
  if (options.file.empty() && options.mode.empty()) {
    std::fprintf(stderr, "render-level: give MODE N OUT.png, or --file LEVEL.json OUT.png\n");
    return 1;
  }
  if (options.file.empty() && (options.number < 1 || options.number > kLevelsPerMode)) {
    std::fprintf(stderr, "render-level: level %d is not between 1 and %d\n", options.number, kLevelsPerMode);
    return 1;
  }
  // Written so that NaN fails too.
  if (!(options.pixelsPerMetre >= kMinPixelsPerMetre && options.pixelsPerMetre <= kMaxPixelsPerMetre)) {
    std::fprintf(stderr, "render-level: --scale %g is not between %g and %g pixels a metre\n",
                 static_cast<double>(options.pixelsPerMetre), static_cast<double>(kMinPixelsPerMetre),
                 static_cast<double>(kMaxPixelsPerMetre));
    return 1;
  }
  std::string dataDir = options.dataDir.empty() ? ResolveDataFolders("").assets : options.dataDir;
  World::Reset();
  auto patches = LoadPatches(dataDir + "/patches.json");
  if (!patches) {
    std::fprintf(stderr, "render-level: %s\n", patches.error.c_str());
    return 1;
  }
  std::string path = options.file.empty() ? LevelPath(dataDir, mode, options.number) : options.file;
  // The number is checked just for shipped levels, so a level file is loaded as number 1 whatever
  // the option holds.
  auto level = LoadLevel(path, patches.value, mode, options.file.empty() ? options.number : 1);
  if (!level) {
    std::fprintf(stderr, "render-level: %s\n", level.error.c_str());
    return 1;
  }
  GameObject* root = BuildLevelTemplate(level.value);
  // The route belongs to a component of the built level, so this reference, like root and the
  // renderers, must not be used after World::Reset.
  const Route& route = root->GetComponent<LevelRoute>()->route;

  std::vector<MeshRenderer*> renderers = root->GetComponentsInChildren<MeshRenderer>(true);
  // The limits start inside out, so the first renderer replaces all four.
  float minX = 1e9f, minZ = 1e9f, maxX = -1e9f, maxZ = -1e9f;
  for (MeshRenderer* r : renderers) {
    Bounds b = r->bounds();
    minX = std::min(minX, b.min().x);
    minZ = std::min(minZ, b.min().z);
    maxX = std::max(maxX, b.max().x);
    maxZ = std::max(maxZ, b.max().z);
  }
  constexpr float kMargin = 6.0f;
  float sideX = (maxX - minX + 2 * kMargin) * options.pixelsPerMetre;
  float sideZ = (maxZ - minZ + 2 * kMargin) * options.pixelsPerMetre;
  // Tested before the canvas allocates its pixels, and written so that NaN fails. Bounds 40 m wide
  // at 10 pixels a metre give (40 + 12) * 10 = 520; the legend panel is not counted.
  if (!(sideX < kMaxPictureSide && sideZ < kMaxPictureSide)) {
    World::Reset();
    std::fprintf(stderr, "render-level: the picture would be %.0fx%.0f pixels, more than %d on a side; use a smaller --scale\n",
                 static_cast<double>(sideX), static_cast<double>(sideZ), kMaxPictureSide);
    return 1;
  }
  Canvas canvas(minX - kMargin, minZ - kMargin, maxX + kMargin, maxZ + kMargin, options.pixelsPerMetre);
  std::vector<LegendEntry> legend;
  const MapKind& ground = MapMark("Ground");
  canvas.Fill(ground.color);
  AddEntry(legend, ground);
  // Low things first, so hurdles and walls stay on top of the road.
  std::stable_sort(renderers.begin(), renderers.end(), [](MeshRenderer* a, MeshRenderer* b) {
    return a->bounds().max().y < b->bounds().max().y;
  });
  for (MeshRenderer* r : renderers) DrawRenderer(canvas, *r, legend);
  const MapKind& middle = MapMark("Route (its middle)");
  AddEntry(legend, middle);
  // Small dots half a metre apart, drawn after the objects so the route also shows where a
  // building covers the road.
  for (float at = 0.0f; at < route.length(); at += 0.5f) canvas.Disc(route.ToWorld(at, 0.0f), 0.12f, middle.color);
  // Hurdles nobody sees still fail the level: ring them.
  for (Collider* c : root->GetComponentsInChildren<Collider>(true)) {
    GameObject* o = c->gameObject();
    if (o->CompareTag("Hurdle") && !o->GetComponent<MeshRenderer>()) {
      const MapKind& unseen = MapMark("Unseen hurdle");
      // The hole of 0.35 m leaves what lies under the hurdle visible inside the ring.
      canvas.Disc(o->transform()->position(), 0.6f, unseen.color, 0.35f);
      AddEntry(legend, unseen);
    }
  }
  if (Transform* spawn = root->transform()->Find("SpawnPoint")) {
    Vector3 p = spawn->position(), f = spawn->forward();
    const MapKind& heading = MapMark("Start and its heading");
    // A trail of shrinking discs that points forward from the start: the radius falls from 0.45 m
    // at the spawn point to about 0.17 m, 4 m ahead.
    for (float u = 0.0f; u <= 4.0f; u += 0.2f) canvas.Disc(p + f * u, 0.35f * (1.0f - u / 5.0f) + 0.1f, heading.color);
    AddEntry(legend, heading);
    if (level.value.drivenBackwards()) {
      const MapKind& reverse = MapMark("Start (driven in reverse)");
      // Painted after the trail so the start covers its wide end; the separate colour tells a
      // reverse start from a forward one.
      canvas.Disc(p, 0.8f, reverse.color);
      AddEntry(legend, reverse);
    } else {
      canvas.Disc(p, 0.8f, heading.color);
    }
  }
  std::string modeName(ModeFolder(mode));
  // The cast matters because toupper is undefined for negative char values.
  if (!modeName.empty()) modeName[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(modeName[0])));
  char subtitle[96];
  std::snprintf(subtitle, sizeof subtitle, "%.0f m, %zu hurdles, %zu barriers, %zu stops", route.length(),
                level.value.hurdles.size(), level.value.barriers.size(), level.value.stops.size());
  int width = 0, height = 0;
  // A level file is titled by its name: its number means nothing outside the shipped set.
  std::string title = options.file.empty() ? modeName + " level " + std::to_string(options.number)
                                           : std::filesystem::path(options.file).filename().string();
  title += ", " + std::string(LevelLookName(level.value.look));
  // Width and height are set by this call to the size with the panel, which WritePng and the
  // closing message need.
  std::vector<uint8_t> picture = WithLegend(canvas, title, subtitle, legend, width, height);
  std::string why;
  bool ok = WritePng(options.output, width, height, picture, &why);
  World::Reset();
  if (!ok) {
    std::fprintf(stderr, "render-level: cannot write %s\n", why.c_str());
    return 1;
  }
  if (options.file.empty()) {
    std::printf("%s: %s level %d, %dx%d pixels\n", options.output.c_str(), std::string(ModeFolder(mode)).c_str(),
                options.number, width, height);
  } else {
    std::printf("%s: %s, %dx%d pixels\n", options.output.c_str(), options.file.c_str(), width, height);
  }
  return 0;
}

}  // namespace busway
