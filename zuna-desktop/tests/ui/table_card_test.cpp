#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "support/ui_driver.hpp"
#include "ui/table_card.hpp"
#include "ui/test_hooks.hpp"
#include "ui/widgets.hpp"
#include "ui/zoom.hpp"

namespace zuna::desktop {
namespace {

using testing::in_test_window;
using testing::UiDriver;

constexpr std::array<TableColumn, 2> kColumns{{{"Mükellef", 16.0f, 200.0f}, {"VKN/TCKN", 232.0f, 120.0f}}};

struct DrawnCard {
  ImRect card;
  std::vector<TableRow> rows;
};

// A card of `rows` rows at the window's cursor, `above` points below the
// window's top.
DrawnCard draw_card(std::size_t rows, float above = 0.0f) {
  DrawnCard drawn;
  if (above > 0.0f) ImGui::Dummy(ImVec2(1.0f, pt(above)));
  {
    TableCard card("##kayitlar", kColumns, rows);
    for (std::size_t i = 0; i < rows; ++i) {
      ImGui::PushID(static_cast<int>(i));
      drawn.rows.push_back(card.row(i == 1 ? "##ikinci" : "##satir"));
      ImGui::PopID();
    }
  }
  drawn.card = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
  return drawn;
}

TEST(TableCard, BandAndRowsHaveTheirSizesAndTouchAtEveryScale) {
  struct Case {
    float zoom;
    std::size_t rows;
    float above;  // points used above the card in a 400-pixel window
    float card_height;  // pixels
    bool rows_shown;
  };
  const float padding = 8.0f;  // the test window's own, 400 high
  const Case cases[] = {
      {1.0f, 3, 0.0f, 2.0f + 32.0f + 3.0f * 36.0f, true},
      // 1.3 pixels of border, 41.6 of band and 46.8 of row, each rounded.
      {1.3f, 3, 0.0f, 2.0f + 42.0f + 3.0f * 47.0f, true},
      // More rows than fit: the card ends at the window's content edge and
      // its rows scroll.
      {1.0f, 40, 0.0f, 400.0f - 2.0f * padding, true},
      // Nearly nothing left below: the band still shows whole.
      {1.0f, 5, 370.0f, 34.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "zoom " << c.zoom << ", " << c.rows << " rows");
    DrawnCard drawn;
    UiDriver ui([&] { in_test_window([&] { drawn = draw_card(c.rows, c.above); }); });
    set_zoom_factor(c.zoom);
    ui.frames(2);
    const float width = 600.0f - 2.0f * padding;
    EXPECT_FLOAT_EQ(drawn.card.GetWidth(), width);
    EXPECT_NEAR(drawn.card.GetHeight(), c.card_height, 0.01f);
    ASSERT_EQ(drawn.rows.size(), c.rows);
    if (!c.rows_shown) continue;
    const TableRow& first = drawn.rows.front();
    const float band = std::round(pt(32.0f));
    // One border width in from the card's edge, under the band.
    EXPECT_FLOAT_EQ(first.rect.Min.x, drawn.card.Min.x + 1.0f);
    EXPECT_FLOAT_EQ(first.rect.Min.y, drawn.card.Min.y + 1.0f + band);
    EXPECT_FLOAT_EQ(first.rect.GetHeight(), std::round(pt(36.0f)));
    if (c.rows < 10) {
      EXPECT_FLOAT_EQ(first.rect.GetWidth(), width - 2.0f);
    }
    for (std::size_t i = 1; i < c.rows; ++i) EXPECT_FLOAT_EQ(drawn.rows[i].rect.Min.y, drawn.rows[i - 1].rect.Max.y);
  }
}

TEST(TableCard, ARowReportsItsClickAndAnItemOverItTakesItsOwn) {
  int row_clicks = 0;
  int button_clicks = 0;
  UiDriver ui([&] {
    in_test_window([&] {
      TableCard card("##kayitlar", kColumns, 2);
      for (int i = 0; i < 2; ++i) {
        ImGui::PushID(i);
        const TableRow row = card.row(i == 0 ? "##birinci" : "##ikinci");
        if (row.clicked) ++row_clicks;
        if (i == 0) {
          ImGui::SetCursorScreenPos(ImVec2(row.rect.Max.x - 120.0f, row.rect.Min.y));
          if (ImGui::InvisibleButton("##kopyala", ImVec2(120.0f, row.rect.GetHeight()))) ++button_clicks;
          record_widget("kopyala");
        }
        ImGui::PopID();
      }
    });
  });
  ui.frame();
  ui.click("##ikinci");
  EXPECT_EQ(row_clicks, 1);
  ui.click("kopyala");
  EXPECT_EQ(button_clicks, 1);
  EXPECT_EQ(row_clicks, 1);
  ui.click("##birinci");
  EXPECT_EQ(row_clicks, 2);
}

}  // namespace
}  // namespace zuna::desktop
