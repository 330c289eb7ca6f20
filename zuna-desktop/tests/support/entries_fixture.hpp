#pragma once
// A signed-in App whose vault holds the entries a test adds, written to the
// App's own vault file, with the forms as a fresh sign-in leaves them.

#include <optional>
#include <string>
#include <string_view>

#include "app/session_actions.hpp"
#include "files/vault_file_store.hpp"
#include "support/app_fixture.hpp"
#include "zuna/entries.hpp"

namespace zuna::desktop::testing {

struct WithEntries : SignedIn {
  void SetUp() override {
    SignedIn::SetUp();
    wipe_form_secrets(app);
    app.entries_view.search_text.clear();
    app.entries_view.selected_id.reset();
    app.pending_delete.reset();
    app.info_text.clear();
    // Only the entries the test adds.
    for (const PublicEntry& entry : app.entries) remove(std::string(entry.id.view()));
    reload_entries(app);
  }

  // Adds the entry through the vault core and refreshes the list; gives
  // back its id.
  std::string add(std::string_view name, std::string_view vkn = "1234567890", std::string_view userid = "kullanici",
                  std::optional<std::int64_t> rotation_due = std::nullopt, std::string_view password = "portal-şifresi") {
    PublicEntry entry = new_public_entry(name, vkn, userid, "", clock);
    entry.rotation_due = rotation_due;
    std::string id(entry.id.view());
    VaultFileStore store(files, app.vault_path);
    EXPECT_TRUE(add_entry(*app.vault, std::move(entry), password, store));
    reload_entries(app);
    return id;
  }
  void remove(const std::string& id) {
    VaultFileStore store(files, app.vault_path);
    EXPECT_TRUE(delete_entry(*app.vault, id, store));
  }
  std::string id_of(std::size_t index) const { return std::string(app.entries.at(index).id.view()); }
  std::optional<std::string> password_of(const std::string& id) {
    auto password = reveal_password(*app.vault, id);
    if (!password) return std::nullopt;
    return std::string(password->view());
  }
  const AuditEvent& last_event() const { return app.audit_log[app.audit_log.size() - 1]; }
};

}  // namespace zuna::desktop::testing
