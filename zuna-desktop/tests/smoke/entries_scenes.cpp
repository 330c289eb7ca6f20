/*
 * Fills the vault of a signed-in App with thirty taxpayers and leaves the entries page in the
 * state a screenshot needs. app.vault must already hold a vault, and each entry goes through
 * add_entry to the store at app.vault_path. The visible list is reloaded only after the last one,
 * and selection and editor then both use its second row. Names and tax numbers depend on the index
 * alone, while due dates follow the App's clock.
 */
#include "entries_scenes.hpp"

#include <array>
#include <cstdio>
#include <string>

#include "app/app.hpp"
#include "app/entries_actions.hpp"
#include "app/session_actions.hpp"
#include "files/vault_file_store.hpp"
#include "zuna/entries.hpp"
#include "zuna/tax_number.hpp"

namespace zuna::desktop {
namespace {

// The position decides an entry's tax number and due date in fill_office, so reordering the names
// moves both.
constexpr std::array<const char*, 30> kTaxpayers{
    "Ankara Gıda Sanayi ve Ticaret Ltd. Şti.", "Öztürk İnşaat Taahhüt A.Ş.", "Çağlayan Tekstil Ltd. Şti.",
    "Güneş Eczanesi — Ayşe Güneş", "Boğaziçi Lojistik A.Ş.", "Şahin Otomotiv Yedek Parça",
    "Ege Zeytincilik Kooperatifi", "Yıldız Mobilya Dekorasyon", "Kapadokya Turizm Seyahat Acentası",
    "Demir Hukuk Bürosu — Av. Mehmet Demir", "Karadeniz Fındık İhracat Ltd. Şti.", "Üsküdar Fırın ve Pastane",
    "İzmir Liman Gümrük Müşavirliği", "Akdeniz Seracılık Tarım Ürünleri", "Çelik Makine Sanayi A.Ş.",
    "Doğan Kırtasiye Kitabevi", "Marmara Yazılım Bilişim Hizmetleri", "Erzurum Et ve Süt Ürünleri",
    "Selçuklu Halı Kilim Ticaret", "Bursa İpek Böcekçiliği Ltd. Şti.", "Koç Diş Kliniği — Dr. Elif Koç",
    "Trakya Ayçiçek Yağı Sanayi", "Mavi Deniz Balıkçılık", "Gökkuşağı Anaokulu",
    "Aydın İncir Kurutma Tesisleri", "Özdemir Elektrik Tesisat", "Başkent Reklam Ajansı",
    "Toroslar Mermer Ocakçılık", "Kuzey Soğuk Hava Deposu", "Yılmaz Muhasebe — SMMM Hasan Yılmaz",
};

// A ten-digit number whose check digit is right, from its first nine.
std::string valid_vkn(unsigned seed) {
  // The product wraps at 32 bits, and the remainder plus 100000000 always has nine digits. Seed 11
  // wraps to 3428989595, leaves 728989595 and gives 828989595.
  std::string first = std::to_string(100000000u + (seed * 2654435761u) % 900000000u);
  for (char last = '0'; last <= '9'; ++last) {
    if (is_valid_vkn(first + last)) return first + last;
  }
  return first + "0";
}

bool fill_office(App& app) {
  VaultFileStore store(system_file_system(), app.vault_path);
  const std::int64_t now = app.services.clock->unix_seconds();
  for (std::size_t i = 0; i < kTaxpayers.size(); ++i) {
    const std::string vkn = valid_vkn(static_cast<unsigned>(i + 11));
    PublicEntry entry = new_public_entry(kTaxpayers[i], vkn, std::to_string(40000000 + i * 137), "");
    // A few overdue, a few due within the week.
    if (i == 2) entry.rotation_due = now - 5 * kSecondsPerDay;
    if (i == 9) entry.rotation_due = now - 40;
    // The extra minute keeps three whole days remaining during the first minute after `now`.
    if (i == 4) entry.rotation_due = now + 3 * kSecondsPerDay + 60;
    if (i == 15) entry.rotation_due = now + 6 * kSecondsPerDay + 60;
    // Hits 3, 10, 17 and 24, none of which has a date from the lines above.
    if (i % 7 == 3) entry.rotation_due = now + 90 * kSecondsPerDay;
    // The first failure ends the filling; entries added before it stay in the vault.
    if (auto added = add_entry(*app.vault, std::move(entry), "portal-şifresi-" + std::to_string(i), store); !added) {
      std::fprintf(stderr, "no entry: %s\n", added.error().message().c_str());
      return false;
    }
  }
  reload_entries(app);
  // Row 1 exists only after the reload.
  app.entries_view.selected_id = std::string(app.entries.at(1).id.view());
  app.entries_view.rotation_list_open = true;
  return true;
}

}  // namespace

// The preview program asks this to choose between these scenes and the admin ones, so a new scene
// name has to be added here too.
bool is_entries_scene(std::string_view scene) {
  return scene == "kayitlar" || scene == "duzenleyici" || scene == "bos";
}

bool set_up_entries_scene(App& app, std::string_view scene) {
  if (scene == "bos") return true;
  if (!fill_office(app)) return false;
  if (scene == "duzenleyici") {
    // The same row that fill_office selected, so list and editor agree.
    open_entry_for_change(app, app.entries.at(1));
    app.focus_editor = false;
  }
  return true;
}

}  // namespace zuna::desktop
