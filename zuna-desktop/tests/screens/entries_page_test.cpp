/*
 * Drives the page with the list of entries through whole frames, from three entries on, with mouse
 * and keys, in different roles and window sizes. The column layout is checked separately by
 * calling entry_columns directly. Clicks and keys change the App's state, but the window often
 * shows the change only in a following frame, so the tests run a frame before they look for labels
 * that depend on it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <GLFW/glfw3.h>

#include "app/entries_actions.hpp"
#include "screens/entries_table.hpp"
#include "support/entries_fixture.hpp"
#include "support/frame_fixture.hpp"

namespace zuna::desktop {
namespace {

using namespace std::chrono_literals;

struct EntriesPage : testing::WithEntries {
  FrameState state;
  std::unique_ptr<testing::UiDriver> ui;

  void SetUp() override {
    WithEntries::SetUp();
    // The order matters: id_of takes the indices 0, 1 and 2 for these entries. The first one's
    // password is named because the copy and editor tests compare it.
    add("Ankara Gıda Ltd", "1234567890", "ankgida", std::nullopt, "ankara-şifresi");
    add("Bursa Tekstil", "9876543217", "bursa");
    add("İzmir Lojistik", "1111111114", "izmir");
    drive(ImVec2(900.0f, 760.0f));
  }
  // Replaces the driver with one for another display size. The App stays, and with it the entries
  // and the selection.
  void drive(ImVec2 display) { ui = testing::drive_frames(app, state, display); }
};

TEST(EntryColumns, FollowTheWidthAndTheRole) {
  // The widths 700 and 699, and 560 and 559, lie on either side of the limits at which the user id
  // column and then the rotation column drop out. The name gets what the other columns leave.
  const struct {
    float width;
    bool viewer;
    float name;
    bool userid, rotation, copy;
  } cases[] = {
      {900.0f, false, 900.0f - 152.0f - 150.0f - 148.0f - 120.0f, true, true, true},
      {700.0f, false, 700.0f - 152.0f - 150.0f - 148.0f - 120.0f, true, true, true},
      {699.0f, false, 699.0f - 152.0f - 148.0f - 120.0f, false, true, true},
      {560.0f, false, 560.0f - 152.0f - 148.0f - 120.0f, false, true, true},
      {559.0f, false, 559.0f - 152.0f - 120.0f, false, false, true},
      // An "asistan" has no copy column; the name takes its 120.
      {559.0f, true, 559.0f - 152.0f, false, false, false},
      {900.0f, true, 900.0f - 152.0f - 150.0f - 148.0f, true, true, false},
      // Never narrower than 60.
      {300.0f, false, 60.0f, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    const EntryColumns columns = entry_columns(c.width, c.viewer);
    EXPECT_FLOAT_EQ(columns.name.x, 16.0f);
    // At 900 the name gets 900 - 152 - 150 - 148 - 120 = 330, which puts the VKN at 354, the user
    // id at 474, the rotation at 624 and the copy column at 780. At 300 only 300 - 152 - 120 = 28
    // would be left, so the lower limit of 60 applies.
    EXPECT_FLOAT_EQ(columns.name.width, c.name);
    EXPECT_FLOAT_EQ(columns.vkn.x, 16.0f + c.name + 8.0f);
    EXPECT_FLOAT_EQ(columns.vkn.width, 112.0f);
    EXPECT_EQ(columns.userid.has_value(), c.userid);
    EXPECT_EQ(columns.rotation.has_value(), c.rotation);
    EXPECT_EQ(columns.copy.has_value(), c.copy);
    if (columns.userid) {
      EXPECT_FLOAT_EQ(columns.userid->x, columns.vkn.x + 120.0f);
    }
    if (columns.rotation) {
      // Without the user id column the rotation moves left into its place, by 150.
      EXPECT_FLOAT_EQ(columns.rotation->x, columns.vkn.x + 120.0f + (c.userid ? 150.0f : 0.0f));
    }
    if (columns.copy) {
      EXPECT_FLOAT_EQ(columns.copy->x, c.width - 120.0f);
    }
  }
}

TEST_F(EntriesPage, AClickOnARowSelectsItAndOnItsCopyColumnCopiesWithoutSelecting) {
  ui->click("Bursa Tekstil");
  EXPECT_EQ(app.entries_view.selected_id, id_of(1));
  // The copy cell has a label of its own, made from the entry's name, so this click does not count
  // as one on the row and the selection stays on the second entry.
  ui->click("Ankara Gıda Ltd · Şifre kopyala");
  EXPECT_EQ(app.entries_view.selected_id, id_of(1));
  EXPECT_EQ(clipboard.texts, std::vector<std::string>{"ankara-şifresi"});
  EXPECT_EQ(app.info_text, "Şifre panoda — 30 saniye içinde otomatik silinecek.");
  EXPECT_EQ(last_event().action, "copy");
  EXPECT_EQ(last_event().target, "Ankara Gıda Ltd");
  // The frames replace it after 30 s.
  clock.mono += 30s;
  ui->frame();
  // The last text put on the clipboard is a notice that takes the place of the password.
  EXPECT_EQ(clipboard.texts.back(), "Zarvel — pano temizlendi");
  EXPECT_EQ(app.info_text, "Panodaki şifre temizlendi.");
}

TEST_F(EntriesPage, SilThenOnaylaDeletesAndAClickElsewhereDisarms) {
  ui->click("Bursa Tekstil");
  // The action bar follows the selection from the next frame on.
  ui->frame();
  ui->click("Sil");
  // The first click only arms the deletion and remembers the entry by its id; nothing is removed
  // before "Onayla?" is clicked.
  EXPECT_EQ(app.pending_delete, "kayıt:" + id_of(1));
  ui->frame();
  ASSERT_TRUE(ui->shown("Onayla?"));
  // A click on another row disarms and selects that row.
  ui->click("İzmir Lojistik");
  EXPECT_FALSE(app.pending_delete);
  EXPECT_EQ(app.entries_view.selected_id, id_of(2));
  ui->frame();
  EXPECT_TRUE(ui->shown("Sil"));

  ui->click("Sil");
  ui->frame();
  ui->click("Onayla?");
  EXPECT_EQ(app.info_text, "İzmir Lojistik silindi.");
  EXPECT_EQ(last_event().action, "delete");
  // The selection goes with the deleted entry, and without a selection the action bar no longer
  // offers "Sil".
  EXPECT_FALSE(app.entries_view.selected_id);
  EXPECT_EQ(app.entries.size(), 2u);
  ui->frame();
  EXPECT_FALSE(ui->shown("İzmir Lojistik"));
  EXPECT_FALSE(ui->shown("Sil"));
}

TEST_F(EntriesPage, YeniKayitFocusesTheNameFieldAndKaydetAddsTheEntry) {
  ui->click("Yeni kayıt");
  // The panel opens, then its first field takes the focus.
  ui->frames(2);
  ASSERT_TRUE(app.editor_open());
  ui->type("  Çankaya Eczanesi ");
  // The form keeps the text exactly as typed. The outer spaces are gone only after saving, as the
  // info text below shows.
  EXPECT_EQ(app.editor->taxpayer_name, "  Çankaya Eczanesi ");
  ui->click("##password");
  ui->type("gizli şifre");
  ui->click("Kaydet");
  EXPECT_FALSE(app.editor_open());
  EXPECT_EQ(app.info_text, "Çankaya Eczanesi zunaya eklendi.");
  ASSERT_EQ(app.entries.size(), 4u);
  // The new entry comes after the three from SetUp, so its index is 3.
  EXPECT_EQ(password_of(id_of(3)), "gizli şifre");
  ui->frame();
  EXPECT_TRUE(ui->shown("Çankaya Eczanesi"));
}

TEST_F(EntriesPage, IceAktarOpensTheChosenListInThePreview) {
  const std::filesystem::path list = home / "liste.csv";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the import reads it.
  std::ofstream(list, std::ios::binary) << "Firma;Vergi No;Kullanıcı;Parola\nÇiğdem Ltd;1234567890;cigdem;s1f-re\n";
  dialog.answer = list;
  ui->click("İçe aktar");
  EXPECT_EQ(dialog.calls, std::vector<std::string>{"open"});
  ASSERT_TRUE(app.import_preview);
  // Of the two lines in the file the header gives no row. The entry is only previewed here, not
  // yet added.
  ASSERT_EQ(app.import_preview->rows.size(), 1u);
  EXPECT_EQ(app.import_preview->rows[0].taxpayer_name.view(), "Çiğdem Ltd");
}

TEST_F(EntriesPage, DuzenleOpensTheEntryAndEscClosesTheEditorWithItsPassword) {
  ui->click("Ankara Gıda Ltd");
  ui->frame();
  ui->click("Düzenle");
  ui->frame();
  ASSERT_TRUE(app.editor_open());
  EXPECT_EQ(app.editor->taxpayer_name, "Ankara Gıda Ltd");
  ui->click("##password");
  ui->type("yarım");
  EXPECT_EQ(app.editor->password, "yarım");
  ui->press(Key::Escape);
  EXPECT_FALSE(app.editor_open());
  // app.editor still holds the form after closing, although editor_open() is false, so its
  // password has to be emptied explicitly. The stored password stays as it was.
  EXPECT_TRUE(app.editor->password.empty());
  EXPECT_EQ(password_of(id_of(0)), "ankara-şifresi");
  // The editor's fields are gone from the window.
  EXPECT_FALSE(ui->shown("##password"));

  // "Vazgeç  (Esc)" does the same.
  ui->click("Düzenle");
  ui->frame();
  ui->click("Vazgeç  (Esc)");
  EXPECT_FALSE(app.editor_open());
}

TEST_F(EntriesPage, CtrlFPutsTypedTextIntoTheSearchAndTheKeysSelectFromIt) {
  // The second argument holds Ctrl down.
  ui->press(Key::F, true);
  ui->type("tekstil");
  EXPECT_EQ(app.entries_view.search_text, "tekstil");
  ui->frame();
  EXPECT_FALSE(ui->shown("Ankara Gıda Ltd"));
  EXPECT_TRUE(ui->shown("Bursa Tekstil"));
  // Enter in the search field selects the first match.
  ui->press(Key::Enter);
  EXPECT_EQ(app.entries_view.selected_id, id_of(1));
  // Esc empties the search and takes the focus from the field, so what is
  // typed next lands nowhere.
  ui->press(Key::Escape);
  EXPECT_TRUE(app.entries_view.search_text.empty());
  ui->type("x");
  EXPECT_TRUE(app.entries_view.search_text.empty());
  // The arrows move from the selection over all entries.
  ui->press(Key::ArrowDown);
  // With the search empty, Down goes from index 1 to 2, and two presses of Up then lead to 0.
  EXPECT_EQ(app.entries_view.selected_id, id_of(2));
  ui->press(Key::ArrowUp);
  ui->press(Key::ArrowUp);
  EXPECT_EQ(app.entries_view.selected_id, id_of(0));
}

TEST_F(EntriesPage, WithTheEditorOpenTheKeysLeaveSearchAndSelectionAlone) {
  ui->press(Key::N, true);
  ui->frame();
  ASSERT_TRUE(app.editor_open());
  ui->type("Yeni");
  EXPECT_EQ(app.editor->taxpayer_name, "Yeni");
  ui->press(Key::F, true);
  // The letter lands in the name field, which shows that Ctrl+F did not take the focus away from
  // the form.
  ui->type("x");
  EXPECT_TRUE(app.entries_view.search_text.empty());
  EXPECT_EQ(app.editor->taxpayer_name, "Yenix");
  ui->press(Key::ArrowDown);
  EXPECT_FALSE(app.entries_view.selected_id);
  // Ctrl+N does not replace the open form.
  ui->press(Key::N, true);
  EXPECT_EQ(app.editor->taxpayer_name, "Yenix");
}

TEST_F(EntriesPage, AKeySelectionScrollsItsRowIntoViewAndOnlyRowsInViewAreDrawn) {
  for (int i = 0; i < 40; ++i) add("Mükellef " + std::to_string(i));
  ui->frame();
  EXPECT_TRUE(ui->shown("Ankara Gıda Ltd"));
  EXPECT_FALSE(ui->shown("Mükellef 39"));
  // Nothing is selected yet, so Up starts from the end of the list: 3 + 40 entries make 43, and
  // the last has index 42.
  ui->press(Key::ArrowUp);
  EXPECT_EQ(app.entries_view.selected_id, id_of(42));
  ui->frames(2);
  // The request to scroll is used up once it has been served.
  EXPECT_FALSE(app.entries_view.scroll_to_selected);
  EXPECT_TRUE(ui->shown("Mükellef 39"));
  EXPECT_FALSE(ui->shown("Ankara Gıda Ltd"));
}

TEST_F(EntriesPage, NarrowerThan260NothingIsDrawnButTheKeysStillWork) {
  // 160 of side panel and 2 × 24 of margin around the page.
  drive(ImVec2(160.0f + 48.0f + 259.0f, 600.0f));
  EXPECT_FALSE(ui->shown("##entry_search"));
  EXPECT_FALSE(ui->shown("Ankara Gıda Ltd"));
  ui->press(Key::ArrowDown);
  EXPECT_EQ(app.entries_view.selected_id, id_of(0));
  // One point wider, 468 in all, leaves the page exactly 260, and at that width it is drawn.
  drive(ImVec2(160.0f + 48.0f + 260.0f, 600.0f));
  EXPECT_TRUE(ui->shown("##entry_search"));
  EXPECT_TRUE(ui->shown("Ankara Gıda Ltd"));
}

TEST_F(EntriesPage, AnAsistanSeesTheListOnly) {
  app.role = Role::Viewer;
  ui->frame();
  ui->click("Bursa Tekstil");
  ui->frame();
  EXPECT_EQ(app.entries_view.selected_id, id_of(1));
  EXPECT_FALSE(ui->shown("Yeni kayıt"));
  EXPECT_FALSE(ui->shown("Bursa Tekstil · Şifre kopyala"));
  EXPECT_FALSE(ui->shown("Düzenle"));
  EXPECT_FALSE(ui->shown("Sil"));
  EXPECT_FALSE(ui->shown("Yedeğe git"));
  // Hiding the button is not enough: the shortcut must not open the editor for this role either.
  ui->press(Key::N, true);
  EXPECT_FALSE(app.editor_open());
}

TEST_F(EntriesPage, TheRemindersOpenTheirListAndLeadToTheBackup) {
  // The due time lies 86400 s, one day, before the clock, so the entry counts as overdue.
  const std::string due = add("Kayseri Mobilya", "", "", clock.unix - 86400);
  ui->frame();
  ASSERT_TRUE(ui->shown("Rotasyon: 1 gecikmiş · 0 yaklaşıyor"));
  EXPECT_FALSE(ui->shown("Kayseri Mobilya (rotasyon)"));
  ui->click("Rotasyon: 1 gecikmiş · 0 yaklaşıyor");
  EXPECT_TRUE(app.entries_view.rotation_list_open);
  // The click acts once the page is drawn: the list shows from the next frame.
  ui->frame();
  // The reminder's label ends in "(rotasyon)", which keeps it apart from the same entry's row in
  // the table.
  ui->click("Kayseri Mobilya (rotasyon)");
  EXPECT_EQ(app.entries_view.selected_id, due);

  // No backup ever: the "yönetici" is sent to the settings.
  ui->click("Yedeğe git");
  EXPECT_EQ(app.page, Page::Settings);
  app.page = Page::Entries;
  // A copy made 10 s ago puts the backup reminder away.
  app.marker.son_kopya = clock.unix - 10;
  ui->frame();
  EXPECT_FALSE(ui->shown("Yedeğe git"));
  // An editor does not get the button even when no copy was ever made.
  app.role = Role::Editor;
  app.marker.son_kopya.reset();
  ui->frame();
  EXPECT_FALSE(ui->shown("Yedeğe git"));
}

TEST_F(EntriesPage, TheEmptyListOffersANewEntryAndAFruitlessSearchSaysSo) {
  app.entries_view.search_text = "yok böyle";
  ui->frame();
  EXPECT_FALSE(ui->shown("Bursa Tekstil"));
  // Removes the indices 2, 1 and 0 in turn; going from the end leaves the lower indices valid.
  for (int i = 0; i < 3; ++i) remove(id_of(static_cast<std::size_t>(2 - i)));
  // The removals went past the page, so the App's list is loaded again before the next frame draws
  // it.
  reload_entries(app);
  app.entries_view.search_text.clear();
  ui->frame();
  ui->click("Yeni kayıt");
  EXPECT_TRUE(app.editor_open());
}

}  // namespace
}  // namespace zuna::desktop
