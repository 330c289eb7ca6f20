// Every text of every screen whole: each page and state drawn in whole
// frames at the smallest window and at the default one, at 90, 100 and
// 130 %, and no text may run past the part of its panel that shows. Texts
// that the design cuts with "…" (table cells) are laid out to fit and pass.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/approval_actions.hpp"
#include "app/entries_actions.hpp"
#include "support/cut_texts.hpp"
#include "support/entries_fixture.hpp"
#include "support/frame_fixture.hpp"
#include "ui/zoom.hpp"
#include "zuna/entries.hpp"

namespace zuna::desktop {
namespace {

using testing::cut_texts;

struct Look {
  ImVec2 window;  // pixels at 96 DPI
  std::uint32_t percent;
};

// The smallest window the program allows and the one it opens with.
const std::array<Look, 6> kLooks{{
    {{620.0f, 480.0f}, 90},
    {{620.0f, 480.0f}, 100},
    {{620.0f, 480.0f}, 130},
    {{900.0f, 760.0f}, 90},
    {{900.0f, 760.0f}, 100},
    {{900.0f, 760.0f}, 130},
}};

std::string look_name(const Look& look) {
  return std::to_string(static_cast<int>(look.window.x)) + " × " + std::to_string(static_cast<int>(look.window.y)) +
         " at " + std::to_string(look.percent) + " %";
}

// Notices as long as those the program writes with Windows paths in them.
constexpr const char* kLongError =
    "İçe aktarma yarıda kaldı: 1 kayıt eklendi, kalanı eklenmedi. Sınır aşıldı (entries): izin verilen 1000, "
    "girilen 1001. Aynı dosyayı yeniden içe aktarabilirsiniz; eklenenler atlanır.";
constexpr const char* kLongInfo =
    "Köprü kurulamadı: zuna-bridge.exe bulunamadı (C:\\Program Files\\Zarvel\\zuna-bridge.exe) — uygulamanın "
    "yanında olmalı; C:\\Users\\muhasebe\\AppData\\Roaming\\Zarvel\\kopyalar\\zarvel-kopya-2025-03-02-101112.json";

struct WholeTexts : testing::FramesOf<testing::WithEntries> {
  bridge::RequestSender requests;
  std::optional<bridge::ReplyReceiver> answer;

  void SetUp() override {
    FramesOf::SetUp();
    app.page = Page::Entries;
  }

  // An office's taxpayers, some of them due for a new password.
  void fill_office() {
    const std::int64_t now = clock.unix;
    const std::array<const char*, 12> names{
        "Ankara Gıda Sanayi ve Ticaret Ltd. Şti.", "Öztürk İnşaat Taahhüt A.Ş.", "Çağlayan Tekstil Ltd. Şti.",
        "Güneş Eczanesi — Ayşe Güneş", "Boğaziçi Lojistik A.Ş.", "Şahin Otomotiv Yedek Parça",
        "Kapadokya Turizm Seyahat Acentası", "Demir Hukuk Bürosu — Av. Mehmet Demir",
        "Karadeniz Fındık İhracat Ltd. Şti.", "İzmir Liman Gümrük Müşavirliği", "Yıldız Mobilya Dekorasyon",
        "Yılmaz Muhasebe — SMMM Hasan Yılmaz"};
    for (std::size_t i = 0; i < names.size(); ++i) {
      std::optional<std::int64_t> due;
      if (i < 3) due = now - static_cast<std::int64_t>(4 + i * 10) * kSecondsPerDay;
      if (i >= 3 && i < 6) due = now + static_cast<std::int64_t>(i - 3) * kSecondsPerDay + 60;
      add(names[i], std::to_string(1000000000 + i), "kullanici-" + std::to_string(40000000 + i * 137), due);
    }
    app.entries_view.selected_id = id_of(1);
    app.entries_view.rotation_list_open = true;
  }

  void long_notices() {
    app.error_text = kLongError;
    app.info_text = kLongInfo;
  }

  // A fill request from the browser waiting for the operator.
  void request_fill() {
    auto [sender, receiver] = bridge::make_channel<bridge::BridgeRequest>();
    requests = std::move(sender);
    app.intake.bridge_requests = std::move(receiver);
    auto [reply, waiting] = bridge::make_reply_channel();
    answer = std::move(waiting);
    ASSERT_TRUE(requests.send(bridge::BridgeRequest{std::move(reply), "a"}));
  }

  // The lock card's page scrolls only when the card is taller than the
  // page less the least space above it.
  std::optional<std::string> lock_card_scrolled_needlessly() const {
    if (!ui->shown("##lock_card")) return std::nullopt;
    for (const ImGuiWindow* window : GImGui->Windows) {
      if (!window->Active || !std::string_view(window->Name).contains("##lock_scroll")) continue;
      const float card = ui->rect("##lock_card").GetHeight();
      const float page = window->InnerRect.GetHeight();
      if (window->ScrollbarY && card + pt(32.0f) <= page) {
        return "the lock card, " + std::to_string(card) + " px high, scrolls in a page " + std::to_string(page) +
               " px high";
      }
    }
    return std::nullopt;
  }

  // The scene in every look: no text cut in any of them.
  void expect_whole(std::string_view scene) {
    std::string cut;
    for (const Look& look : kLooks) {
      app.scale_percent = look.percent;
      drive(look.window);
      // The zoom, the fonts baked for it, the panels sized from the frame
      // before.
      ui->frames(4);
      for (const std::string& text : cut_texts(*ui)) cut += "\n  " + look_name(look) + ": " + text;
      if (auto scrolled = lock_card_scrolled_needlessly()) cut += "\n  " + look_name(look) + ": " + *scrolled;
    }
    EXPECT_TRUE(cut.empty()) << scene << " cuts" << cut;
  }
};

TEST_F(WholeTexts, LockCardInItsStates) {
  app.role.reset();
  app.vault_file_exists = true;
  app.info_text = "Zuna kilitlendi.";
  expect_whole("the unlock form");

  // zuna.json there but unreadable: the set-up from a backup is offered.
  app.vault.reset();
  app.error_text = "Zuna okunamadı: dosya bozuk görünüyor; eski zuna dosyasını yedekten kurun.";
  expect_whole("the unlock form with the set-up from a backup");
  app.lock_form.restore_source =
      std::filesystem::path("C:\\Users\\muhasebe\\Belgeler\\Zarvel yedekleri\\zarvel-yedek-2025-03-02-101112.json");
  expect_whole("the backup's password step");
  app.lock_form.restore_source.reset();

  app.vault_file_exists = false;
  app.bak_file_exists = true;
  expect_whole("the recovery block");
  app.bak_file_exists = false;
  expect_whole("the first-use form");
}

TEST_F(WholeTexts, EntriesWithTheRemindersAndASelection) {
  fill_office();
  expect_whole("the entries page");
  app.entries_view.search_text = "bulunmayan";
  expect_whole("a search that finds nothing");
}

TEST_F(WholeTexts, EmptyEntriesBesideTheEditorAndTheImportPreview) {
  expect_whole("the empty entries page");
  open_new_entry(app);
  app.focus_editor = false;
  expect_whole("the editor beside the empty page");
  app.editor.reset();
  ImportPreview preview{"C:\\Users\\muhasebe\\Belgeler\\mükellef listesi 2025.csv", {}, {}};
  for (int i = 0; i < 3; ++i) {
    preview.rows.push_back(ImportRow{SecretString("Mükellef " + std::to_string(i)),
                                     SecretString(std::to_string(1000000000 + i)), "kullanici", "şifre", ""});
  }
  for (int i = 0; i < 4; ++i) {
    preview.warnings.push_back("Satır " + std::to_string(i + 2) +
                               ": VKN/TCKN doğrulaması başarısız (1234567890) — yine de aktarılacak.");
  }
  app.import_preview = std::move(preview);
  expect_whole("the import preview with warnings");
}

TEST_F(WholeTexts, TheEditorOnAnEntry) {
  fill_office();
  open_entry_for_change(app, app.entries.at(0));
  app.focus_editor = false;
  expect_whole("the editor");
}

TEST_F(WholeTexts, OperatorsAuditAndSettings) {
  app.operators.clear();
  for (const auto& [name, role] : {std::pair{"Ayşe", Role::Admin}, std::pair{"Mehmet Kaya", Role::Editor},
                                   std::pair{"Zeynep Arslan", Role::Viewer}, std::pair{"Can Öztürk", Role::Admin}}) {
    app.operators.push_back(Operator{SecretString(name), role, clock.unix - 86400});
  }
  app.page = Page::Operators;
  expect_whole("the operators page");

  app.page = Page::Audit;
  for (int i = 0; i < 30; ++i) {
    app.audit_log.append(AuditEvent{clock.unix - 3600 * i, "Ayşe Yılmaz", "export-report",
                                    "C:\\Users\\ayse\\zarvel-denetim-raporu-20250305.html"});
  }
  expect_whole("the audit page");

  app.page = Page::Settings;
  app.marker.klasor = "C:\\Users\\muhasebe\\OneDrive - Yılmaz Muhasebe\\Zarvel kopyaları";
  app.marker.son_kopya = clock.unix - 7200;
  app.marker.kopya_dosya = "zarvel-kopya-2025-03-02-101112.json";
  app.marker.kopya_sha = std::string(64, 'a');
  expect_whole("the settings page with the backup section and the extension's card");
}

TEST_F(WholeTexts, TheApprovalWindow) {
  fill_office();
  request_fill();
  expect_whole("the approval window");
  EXPECT_TRUE(app.intake.pending_approval);
}

TEST_F(WholeTexts, LongNoticesOnBothLinesOfTheStatusLine) {
  long_notices();
  expect_whole("the entries page with long notices");
  app.role.reset();
  expect_whole("the lock card with long notices");
}

}  // namespace
}  // namespace zuna::desktop
