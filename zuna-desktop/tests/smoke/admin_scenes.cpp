/*
 * Puts an App into one of three named scenes for the smoke run: the operators page with a small
 * office, the audit page with a filled log, or the settings page. The operators go through the
 * real add_operator and are then read back into the App, while the audit events are appended
 * straight to the log. Event times count back from the App's clock, so they keep the same age
 * whenever the scene is set up.
 */
#include "admin_scenes.hpp"

#include <array>
#include <cstdio>

#include "app/app.hpp"
#include "app/session_actions.hpp"
#include "files/vault_file_store.hpp"
#include "zuna/operators.hpp"

namespace zuna::desktop {
namespace {

struct Member {
  const char* name;
  Role role;
};

constexpr std::array<Member, 3> kOffice{{
    {"Mehmet Kaya", Role::Editor},
    {"Zeynep Arslan", Role::Viewer},
    {"Can Öztürk", Role::Admin},
}};

bool add_office(App& app) {
  VaultFileStore store(system_file_system(), app.vault_path);
  // The store writes to the App's own vault path, so the added operators belong to the vault that
  // is open.
  app.vault->kdf_iterations = kMinIterations;
  for (const Member& member : kOffice) {
    // Stops at the first failure; members added before it stay in the vault.
    if (auto added = add_operator(*app.vault, member.name, "önizleme-parolası", member.role, store); !added) {
      std::fprintf(stderr, "no operator: %s\n", added.error().message().c_str());
      return false;
    }
  }
  // add_operator changes the vault only, so the App's list has to be read again before the page
  // can show the new members.
  reload_operators(app);
  return true;
}

// An event given by its age in seconds. A smaller number is later: 9 * 86400 - 60 lies one minute
// after 9 * 86400.
struct Happened {
  std::int64_t seconds_ago;
  const char* actor;
  const char* action;
  const char* target;
};

// Newest last, as the log keeps them.
constexpr std::array<Happened, 26> kEvents{{
    {9 * 86400, "bilinmiyor", "create", "vault"},
    {9 * 86400 - 60, "Ayşe Yılmaz", "unlock", "vault"},
    {8 * 86400, "Ayşe Yılmaz", "add-operator", "Mehmet Kaya"},
    {8 * 86400 - 30, "Ayşe Yılmaz", "add-operator", "Zeynep Arslan"},
    {7 * 86400, "Ayşe Yılmaz", "import", "C:\\Users\\ayse\\Belgeler\\mükellef-listesi.xlsx"},
    {6 * 86400, "Mehmet Kaya", "add", "Öztürk İnşaat Taahhüt A.Ş."},
    {6 * 86400 - 90, "Mehmet Kaya", "update", "Çağlayan Tekstil Ltd. Şti."},
    {5 * 86400, "Mehmet Kaya", "delete", "Eski Büfe — kapandı"},
    {5 * 86400 - 600, "bilinmiyor", "backup-oto", "zarvel-kopya-2025-03-01-090507.json"},
    {4 * 86400, "Ayşe Yılmaz", "backup-ayar", "klasör"},
    {4 * 86400 - 20, "Ayşe Yılmaz", "backup-disk", "zarvel-kopya-2025-03-02-101112.json"},
    {4 * 86400 - 40, "Ayşe Yılmaz", "backup-dogrula", "zarvel-kopya-2025-03-02-101112.json"},
    {3 * 86400, "Ayşe Yılmaz", "export", "D:\\Yedek\\zarvel-yedek.json"},
    {3 * 86400 - 50, "Ayşe Yılmaz", "restore", "D:\\Yedek\\zarvel-yedek.json"},
    {2 * 86400, "Ayşe Yılmaz", "bridge-install", "chrome-eklentisi"},
    {30 * 3600, "Zeynep Arslan", "bridge-req", "genel"},
    {30 * 3600 - 5, "Zeynep Arslan", "bridge-deny", "rol-yetersiz"},
    {26 * 3600, "Mehmet Kaya", "bridge-req", "Ankara Gıda"},
    {26 * 3600 - 8, "Mehmet Kaya", "bridge-fill", "kayıt:1234567890"},
    {20 * 3600, "Mehmet Kaya", "lock", "idle"},
    {5 * 3600, "Ayşe Yılmaz", "rotate-operator", "Zeynep Arslan"},
    {3 * 3600, "Ayşe Yılmaz", "remove-operator", "Eski Stajyer"},
    {2 * 3600, "Ayşe Yılmaz", "copy", "Güneş Eczanesi — Ayşe Güneş"},
    {40 * 60, "Ayşe Yılmaz", "export-report", "C:\\Users\\ayse\\zarvel-denetim-raporu-20250305.html"},
    {12 * 60, "Ayşe Yılmaz", "lock", "manual"},
    {35, "bilinmiyor", "recover", "bak"},
}};

void fill_log(App& app) {
  // Read once, so that the gaps between events stay exact: the fill at 26 * 3600 - 8 comes 8
  // seconds after its request.
  const std::int64_t now = app.services.clock->unix_seconds();
  for (const Happened& event : kEvents) {
    app.audit_log.append(AuditEvent{now - event.seconds_ago, event.actor, event.action, event.target});
  }
  // These two carry on the order of the table, whose last event is 35 seconds old: 30 seconds,
  // then 2.
  app.audit_log.append(AuditEvent{now - 30, "bilinmiyor", "restore-vault", "D:\\Yedek\\zarvel-yedek.json"});
  app.audit_log.append(AuditEvent{now - 2, "Ayşe Yılmaz", "unlock", "vault"});
}

}  // namespace

// Returns false without a vault, for an unknown scene name, or when an operator could not be
// added. In the last case the page has already been switched.
bool set_up_admin_scene(App& app, std::string_view scene) {
  if (!app.vault) return false;
  if (scene == "operatorler") {
    app.page = Page::Operators;
    return add_office(app);
  }
  if (scene == "denetim") {
    app.page = Page::Audit;
    fill_log(app);
    return true;
  }
  if (scene == "ayarlar") {
    app.page = Page::Settings;
    return true;
  }
  return false;
}

}  // namespace zuna::desktop
