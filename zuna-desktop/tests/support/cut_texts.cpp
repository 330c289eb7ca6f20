#include "support/cut_texts.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

namespace zuna::desktop::testing {
namespace {

// Layout rounds to whole pixels; a glyph's ink may reach a little past its
// advance.
constexpr float kLayoutSlack = 0.5f;
constexpr float kInkSlack = 1.0f;

std::string rect_text(const ImRect& r) {
  char text[96];
  std::snprintf(text, sizeof text, "[%.1f, %.1f – %.1f, %.1f]", r.Min.x, r.Min.y, r.Max.x, r.Max.y);
  return text;
}

// Past the left or right edge of what shows of the window; nothing is cut
// in a window squeezed to nothing.
bool outside(const ImRect& r, const ImRect& clip, float slack) {
  if (clip.GetWidth() <= 0.0f || clip.GetHeight() <= 0.0f) return false;
  return r.Min.x < clip.Min.x - slack || r.Max.x > clip.Max.x + slack;
}

// Texture coordinates that belong to no glyph: the white pixel of shapes
// and the baked anti-aliased lines.
struct ShapeUvs {
  ImVec2 white;
  ImRect lines;
  bool of_shape(ImVec2 uv) const {
    return (uv.x == white.x && uv.y == white.y) || lines.Contains(uv);
  }
};

ShapeUvs shape_uvs() {
  const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  ShapeUvs uvs{atlas.TexUvWhitePixel, ImRect()};
  if (atlas.PackIdLines >= 0) {
    const ImFontAtlasCustomRect& r = atlas.CustomRects[atlas.PackIdLines];
    uvs.lines = ImRect(ImVec2(r.X * atlas.TexUvScale.x, r.Y * atlas.TexUvScale.y),
                       ImVec2((r.X + r.Width) * atlas.TexUvScale.x, (r.Y + r.Height) * atlas.TexUvScale.y));
  }
  return uvs;
}

}  // namespace

std::vector<std::string> cut_texts(const UiDriver& ui) {
  ImGui::SetCurrentContext(ui.context());
  std::vector<std::string> found;
  std::set<std::tuple<std::string, float, float>> seen;
  for (const PlacedText& t : ui.texts()) {
    if (!outside(t.rect, t.clip, kLayoutSlack)) continue;
    if (!seen.emplace(t.text, t.rect.Min.x, t.rect.Min.y).second) continue;
    found.push_back("\"" + t.text + "\" at " + rect_text(t.rect) + ", shown " + rect_text(t.clip) + " in " + t.window);
  }

  // Glyphs of the toolkit's own texts, each triangle checked against the
  // clip rectangle of its draw command; those of a text reported above are
  // not reported again, the rest once per clip rectangle of a window.
  const ImDrawData* data = ImGui::GetDrawData();
  if (data == nullptr) return found;
  const ShapeUvs uvs = shape_uvs();
  std::map<std::string, std::pair<ImRect, ImRect>> lines;
  for (int l = 0; l < data->CmdListsCount; ++l) {
    const ImDrawList& list = *data->CmdLists[l];
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      const ImRect clip(cmd.ClipRect.x, cmd.ClipRect.y, cmd.ClipRect.z, cmd.ClipRect.w);
      for (unsigned i = 0; i + 2 < cmd.ElemCount; i += 3) {
        const ImDrawVert* corner[3];
        bool glyph = true;
        for (unsigned k = 0; k < 3; ++k) {
          corner[k] = &list.VtxBuffer[list.IdxBuffer[cmd.IdxOffset + i + k] + cmd.VtxOffset];
          glyph = glyph && !uvs.of_shape(corner[k]->uv);
        }
        if (!glyph) continue;
        ImRect ink(corner[0]->pos, corner[0]->pos);
        ink.Add(corner[1]->pos);
        ink.Add(corner[2]->pos);
        if (!outside(ink, clip, kInkSlack)) continue;
        const bool reported = std::any_of(ui.texts().begin(), ui.texts().end(), [&](const PlacedText& t) {
          ImRect around = t.rect;
          around.Expand(2.0f);
          return around.Contains(ink.GetCenter());
        });
        if (reported) continue;
        const std::string key = std::string(list._OwnerName ? list._OwnerName : "?") + " " + rect_text(clip);
        auto [it, added] = lines.try_emplace(key, ink, clip);
        if (!added) it->second.first.Add(ink);
      }
    }
  }
  for (const auto& [key, line] : lines) {
    found.push_back("glyphs at " + rect_text(line.first) + " in " + key);
  }
  return found;
}

}  // namespace zuna::desktop::testing
