#pragma once
// Shared pieces of the vault operation tests: a clock the test moves by hand,
// persist callbacks that keep the file or fail, and a small office vault of
// three operators built once per test process.

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "zuna/entries.hpp"
#include "zuna/operators.hpp"
#include "zuna/seal.hpp"
#include "zuna/vault.hpp"

namespace zuna {

inline void PrintTo(const VaultError& error, std::ostream* out) { *out << error.message(); }

namespace testing {

using namespace std::chrono_literals;

class SteppingClock final : public Clock {
 public:
  std::int64_t unix_seconds() const override { return unix_; }
  std::chrono::nanoseconds monotonic() const override { return monotonic_; }

  void set_unix_seconds(std::int64_t seconds) { unix_ = seconds; }
  void set_monotonic(std::chrono::nanoseconds instant) { monotonic_ = instant; }
  void advance(std::chrono::nanoseconds step) { monotonic_ += step; }

 private:
  std::int64_t unix_ = 1767225600;  // 2026-01-01T00:00:00Z
  std::chrono::nanoseconds monotonic_ = 1000s;
};

class KeepingPersist final : public PersistCallback {
 public:
  Status persist(const VaultFileV2& file) override {
    ++calls;
    kept = file;
    return {};
  }
  int calls = 0;
  std::optional<VaultFileV2> kept;
};

class FailingPersist final : public PersistCallback {
 public:
  static VaultError failure() { return VaultError::storage("disk dolu"); }
  Status persist(const VaultFileV2&) override {
    ++calls;
    return std::unexpected(failure());
  }
  int calls = 0;
};

// The error of a result, or a marker error that no operation gives when it
// succeeded, so that EXPECT_EQ shows what happened.
template <typename T>
VaultError error_of(const Result<T>& result) {
  return result ? VaultError::crypto("(işlem başarılı oldu)") : result.error();
}

template <typename T>
Status status_of(const Result<T>& result) {
  if (!result) return std::unexpected(result.error());
  return {};
}

template <typename T>
T must(Result<T> result) {
  if (!result) {
    ADD_FAILURE() << "fixture step failed: " << result.error().message();
    std::abort();
  }
  return std::move(*result);
}

inline void must(Status status) {
  if (!status) {
    ADD_FAILURE() << "fixture step failed: " << status.error().message();
    std::abort();
  }
}

inline std::span<const std::uint8_t> bytes_of(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string repeated(std::string_view unit, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += unit;
  return out;
}

// A test name made of the letters and digits of a case's description.
inline std::string case_name(const char* what) {
  std::string name;
  for (const char* p = what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

struct Member {
  const char* name;
  const char* password;
  Role role;
};

inline void PrintTo(const Member& member, std::ostream* out) { *out << member.name; }

inline constexpr Member kAdmin{"Ayşe", "yönetici-parolası", Role::Admin};
inline constexpr Member kEditor{"Berk", "yetkili-parolası", Role::Editor};
inline constexpr Member kViewer{"Cem", "asistan-parolası", Role::Viewer};

inline PublicEntry make_entry(std::string_view id, std::string_view name, std::int64_t created_at = 1700000000) {
  return PublicEntry{SecretString(id), SecretString(name), "1234567890", "kullanici", "not", created_at,
                     created_at, std::nullopt};
}

// The office vault: Ayşe (Admin), Berk (Editor) and Cem (Viewer), entries
// "e1" and "e2", at revision 1, and one unlocked copy per role. Every key
// record uses the smallest allowed iteration count to keep tests quick;
// a test checks that unlocking the file gives these very sessions.
struct Team {
  Vault admin;
  Vault editor;
  Vault viewer;
  const Vault& as(Role role) const {
    return role == Role::Admin ? admin : role == Role::Editor ? editor : viewer;
  }
};

inline constexpr std::int64_t kTeamCreatedAt = 1767225600;

inline SteppingClock& team_clock() {
  static SteppingClock clock;
  return clock;
}

// What unlocking as `member` makes of the administrator's session.
inline Session signed_in_as(const Session& admin, const Member& member) {
  Session session = admin;
  session.operator_name = SecretString(member.name);
  session.role = member.role;
  if (!holds_secrets(member.role)) {
    session.secret_entries.reset();
    session.secrets_key.reset();
    session.operator_keys.clear();
  }
  return session;
}

inline Team build_team() {
  Session s;
  s.meta_key = random_key_32();
  s.secrets_key = random_key_32();
  for (const Member& m : {kAdmin, kEditor, kViewer}) {
    const KdfParams params = new_kdf_params(kMinIterations);
    const Key32 kek = must(pbkdf2_hmac_sha256(bytes_of(m.password), params));
    s.meta.operators.push_back({m.name, m.role, kTeamCreatedAt});
    s.meta_shares.push_back(must(wrap_key_share(s.meta_key, kek, m.name, m.role, params, 1, kTeamCreatedAt)));
    if (holds_secrets(m.role)) {
      s.shares.push_back(must(wrap_key_share(*s.secrets_key, kek, m.name, m.role, params, 1, kTeamCreatedAt)));
    }
    s.operator_keys.push_back({m.name, SecretBytes(kek.span())});
  }
  s.meta.public_entries.push_back(make_entry("e1", "Öz Ticaret"));
  s.meta.public_entries.push_back(make_entry("e2", "Şen Ltd"));
  s.meta.entry_count = 2;
  s.secret_entries = std::vector<SecretEntry>{{"e1", "şifre-bir"}, {"e2", "şifre-iki"}};
  s.operator_name = kAdmin.name;
  s.role = Role::Admin;

  Team team;
  team.admin = must(open_locked_vault(must(seal_vault(s, kMinIterations, 1)), team_clock()));
  team.admin.kdf_iterations = kMinIterations;
  team.editor = team.admin;
  team.viewer = team.admin;
  team.editor.session = signed_in_as(s, kEditor);
  team.viewer.session = signed_in_as(s, kViewer);
  team.admin.session = std::move(s);
  return team;
}

inline const Team& team() {
  static const Team built = build_team();
  return built;
}

// A copy of `base` that runs on `clock`, its idle clock starting now.
inline Vault copy_on(const Vault& base, const Clock& clock) {
  Vault vault = base;
  vault.clock = &clock;
  vault.last_activity = clock.monotonic();
  return vault;
}

// The fixture of every vault operation test: its own clock and callbacks.
class VaultOperationTest : public ::testing::Test {
 protected:
  Vault as(Role role) const { return copy_on(team().as(role), clock); }

  SteppingClock clock;
  KeepingPersist keep;
  FailingPersist fail;
};

// Opens a file's sections with known keys, without any derivation.
inline VaultMeta open_meta(const VaultFileV2& file, const Key32& meta_key) {
  auto decrypted = must(decrypt_domain(meta_key, file.revision, file.format, file.metadata, "meta"));
  auto meta = read_vault_meta(
      std::string_view(reinterpret_cast<const char*>(decrypted.plaintext.data()), decrypted.plaintext.size()));
  if (!meta) {
    ADD_FAILURE() << "metadata does not read: " << meta.error();
    std::abort();
  }
  return std::move(*meta);
}

// The role a fresh locked copy of `file` unlocks with.
inline Result<Role> unlock_file(const VaultFileV2& file, std::string_view name, std::string_view password) {
  ZUNA_TRY(Vault vault, open_locked_vault(file));
  return unlock_vault(vault, name, password);
}

inline void expect_same_session(const Session& a, const Session& b) {
  EXPECT_EQ(a.operator_name, b.operator_name);
  EXPECT_EQ(a.meta, b.meta);
  EXPECT_EQ(a.secret_entries, b.secret_entries);
  EXPECT_EQ(a.operator_keys, b.operator_keys);
  EXPECT_EQ(a.meta_shares, b.meta_shares);
  EXPECT_EQ(a.shares, b.shares);
  EXPECT_TRUE(a.meta_key == b.meta_key);
  EXPECT_EQ(a.secrets_key.has_value(), b.secrets_key.has_value());
  if (a.secrets_key && b.secrets_key) {
    EXPECT_TRUE(*a.secrets_key == *b.secrets_key);
  }
  EXPECT_EQ(a.role, b.role);
}

// File, session and revision exactly as in `before`.
inline void expect_unchanged(const Vault& vault, const Vault& before) {
  EXPECT_EQ(vault.file, before.file);
  ASSERT_EQ(vault.session.has_value(), before.session.has_value());
  if (vault.session) {
    expect_same_session(*vault.session, *before.session);
  }
}

}  // namespace testing
}  // namespace zuna
