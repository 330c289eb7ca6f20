/*
 * Encrypts the metadata and secrets sections of a vault file with AES-GCM, opens them again, and
 * checks a file's structure without a key. Both sections pass through encrypt_domain, which binds
 * the format version, revision, section name and entry count as associated data; decrypt_domain
 * rebuilds and compares that data before decrypting. A section therefore opens only under the
 * revision it was sealed with, so a file's revision can't change without sealing its sections
 * again.
 */
#include "zuna/seal.hpp"

#include "zuna/share_lookup.hpp"

namespace zuna {
namespace {

constexpr std::string_view kMetaSection = "meta";
constexpr std::string_view kSecretsSection = "secrets";

// Most significant byte first: 00 00 01 02 gives 258. Four bytes must be readable at `p`.
std::uint32_t read_be32(const std::uint8_t* p) noexcept {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The shared frame of a section: parameters, nonce and ciphertext sizes.
Status check_domain_frame(const Domain& domain) {
  ZUNA_CHECK(check_kdf_params(domain.kdf));
  if (domain.nonce.size() != 12) return std::unexpected(VaultError::tampered());
  // AES-GCM adds a 16-byte tag, so a size of 16 would mean an empty plaintext; 17 is the least
  // that passes.
  if (domain.ciphertext.size() <= 16) return std::unexpected(VaultError::tampered());
  return {};
}

// The entry count bound in a section's associated data, once the data equals
// what the version, revision and section name say it must be.
Result<std::uint32_t> check_domain_aad(std::uint32_t version, std::uint64_t revision, std::string_view section,
                                       std::span<const std::uint8_t> aad) {
  // The count sits in the last four bytes; shorter data must stop here, before the subtraction
  // below would point in front of the buffer.
  if (aad.size() < 4) return std::unexpected(VaultError::tampered());
  const std::uint32_t count = read_be32(aad.data() + aad.size() - 4);
  if (count > kMaxEntries) return std::unexpected(VaultError::tampered());
  // Builds the full data anew around the count just read, so a different version, revision or
  // section name shows up as a mismatch. Sizes are compared first because std::equal reads as many
  // bytes as `expected` holds.
  const auto expected = domain_aad(version, revision, section, count);
  if (expected.size() != aad.size() || !std::equal(expected.begin(), expected.end(), aad.begin())) {
    return std::unexpected(VaultError::tampered());
  }
  return count;
}

// A share may be older than the file but not newer, since adding an operator leaves the other
// shares as they were. In a file at revision 7, shares of 5 and 7 pass and one of 8 is refused.
Status check_file_share(const KeyShare& share, std::uint64_t file_revision) {
  ZUNA_CHECK(check_share(share, kFormatVersion));
  if (share_revision(share) > file_revision) return std::unexpected(VaultError::tampered());
  return {};
}

}  // namespace

std::string unsupported_format_text(std::uint64_t format) {
  return "zuna dosyası biçimi " + std::to_string(format) + " desteklenmiyor; eski zuna dosyasını yedekten kurun";
}

Result<Domain> encrypt_domain(const Key32& key, const KdfParams& params, std::string_view section,
                              std::uint64_t entry_count, std::uint64_t revision,
                              std::span<const std::uint8_t> plaintext) {
  // Tested on the 64-bit value, before the cast below could cut it down to a small number that
  // looks valid.
  if (entry_count > kMaxEntries) return std::unexpected(VaultError::tampered());
  // Parameters the file's rules refuse would make a file that never loads
  // again; refuse them before anything reaches the disk.
  ZUNA_CHECK(check_kdf_params(params));
  Domain domain;
  // Drawn anew for each call, because AES-GCM loses its protection when a nonce repeats under the
  // same key.
  domain.nonce = random_nonce_12();
  domain.aad = domain_aad(kFormatVersion, revision, section, static_cast<std::uint32_t>(entry_count));
  ZUNA_TRY(domain.ciphertext, aes_gcm_encrypt(key, domain.nonce, domain.aad, plaintext));
  domain.kdf = params;
  return domain;
}

Result<Domain> seal_meta(const Key32& meta_key, const KdfParams& params, const VaultMeta& meta,
                         std::uint64_t revision) {
  // The count goes into both the JSON and the associated data, so a count of 3 over a list of 2 is
  // refused before sealing.
  if (meta.entry_count != meta.public_entries.size()) return std::unexpected(VaultError::tampered());
  SecretString text;
  write_vault_meta(meta, text);
  return encrypt_domain(meta_key, params, kMetaSection, meta.entry_count, revision, text.bytes());
}

Result<Domain> seal_secrets(const Key32& secrets_key, const KdfParams& params,
                            std::span<const SecretEntry> entries, std::span<const OperatorKey> operator_keys,
                            std::uint64_t revision) {
  SecretString text;
  write_secrets_payload(entries, operator_keys, text);
  return encrypt_domain(secrets_key, params, kSecretsSection, entries.size(), revision, text.bytes());
}

// One new set of parameters serves both sections. The shares are copied as they stand, so they
// must already wrap the session's current section keys.
Result<VaultFileV2> seal_vault(const Session& session, std::uint32_t iterations, std::uint64_t revision) {
  const KdfParams params = new_kdf_params(iterations);
  VaultFileV2 file;
  ZUNA_TRY(file.metadata, seal_meta(session.meta_key, params, session.meta, revision));
  // Key and entries belong together: with both the section is sealed, with neither it stays unset,
  // and one alone is an error.
  if (session.secrets_key && session.secret_entries) {
    ZUNA_TRY(file.secrets, seal_secrets(*session.secrets_key, params, *session.secret_entries,
                                        session.operator_keys, revision));
  } else if (session.secrets_key || session.secret_entries) {
    return std::unexpected(VaultError::tampered());
  }
  file.meta_shares = session.meta_shares;
  file.shares = session.shares;
  file.revision = revision;
  file.format = kFormatVersion;
  return file;
}

Result<DecryptedDomain> decrypt_domain(const Key32& key, std::uint64_t revision, std::uint32_t format,
                                       const Domain& domain, std::string_view section) {
  ZUNA_CHECK(check_domain_frame(domain));
  ZUNA_TRY(const std::uint32_t count, check_domain_aad(format, revision, section, domain.aad));
  DecryptedDomain out;
  ZUNA_TRY(out.plaintext, aes_gcm_decrypt(key, domain.nonce, domain.aad, domain.ciphertext));
  out.entry_count = count;
  return out;
}

Status check_secrets_domain(const Domain& domain) { return check_domain_frame(domain); }

Result<std::uint32_t> check_secrets_aad(std::uint64_t revision, std::span<const std::uint8_t> aad) {
  return check_domain_aad(kFormatVersion, revision, kSecretsSection, aad);
}

Result<SecretsPayload> open_secrets(const Key32& secrets_key, const VaultFileV2& file) {
  if (!file.secrets) return std::unexpected(VaultError::tampered());
  ZUNA_TRY(DecryptedDomain decrypted,
           decrypt_domain(secrets_key, file.revision, file.format, *file.secrets, kSecretsSection));
  auto payload = read_secrets_payload(
      std::string_view(reinterpret_cast<const char*>(decrypted.plaintext.data()), decrypted.plaintext.size()));
  // The payload has its own strings by now, so the decrypted text is let go at once, even when
  // parsing failed. The entry count stays usable for the check below.
  decrypted.plaintext.release();
  if (!payload) return std::unexpected(VaultError::tampered());
  if (payload->entries.size() != decrypted.entry_count) return std::unexpected(VaultError::tampered());
  if (payload->operator_keys.size() != file.meta_shares.size()) return std::unexpected(VaultError::tampered());
  const auto& keys = payload->operator_keys;
  // With the sizes equal, each share needs a key of its own name and no second one. For shares A
  // and B, keys A and A fail on the repeat, and keys A and C fail when B is looked up.
  for (const KeyShare& share : file.meta_shares) {
    const auto position = operator_key_position_for(keys, share.operator_name);
    if (!position || keys[*position].kek.size() != 32) return std::unexpected(VaultError::tampered());
    for (std::size_t i = *position + 1; i < keys.size(); ++i) {
      if (keys[i].operator_name == share.operator_name) return std::unexpected(VaultError::tampered());
    }
  }
  return std::move(*payload);
}

// Works without any key: it shows that the parts of the file agree with each other, while only
// decryption can prove the sections' content.
Status validate_vault_file(const VaultFileV2& file) {
  if (file.format != kFormatVersion) {
    return std::unexpected(VaultError::invalid_format(unsupported_format_text(file.format)));
  }
  const auto tampered = [] { return std::unexpected(VaultError::tampered()); };
  if (file.meta_shares.empty() || file.meta_shares.size() > kMaxOperators) return tampered();
  if (file.shares.size() > kMaxOperators) return tampered();
  // The two sides are equal in just the two bad cases: a secrets section without shares, and
  // shares without a section.
  if (file.secrets.has_value() == file.shares.empty()) return tampered();

  ZUNA_CHECK(check_domain_frame(file.metadata));
  ZUNA_CHECK(check_domain_aad(kFormatVersion, file.revision, kMetaSection, file.metadata.aad));
  if (file.secrets) {
    ZUNA_CHECK(check_secrets_domain(*file.secrets));
    ZUNA_CHECK(check_secrets_aad(file.revision, file.secrets->aad));
  }

  const std::span<const KeyShare> meta_shares(file.meta_shares);
  for (std::size_t i = 0; i < meta_shares.size(); ++i) {
    const KeyShare& share = meta_shares[i];
    ZUNA_CHECK(check_file_share(share, file.revision));
    // Looks only at the shares before this one, so a repeated name is caught at its second place
    // and a share is not compared with itself.
    if (share_exists_for(meta_shares.first(i), share.operator_name)) return tampered();
  }
  const std::span<const KeyShare> shares(file.shares);
  for (std::size_t i = 0; i < shares.size(); ++i) {
    const KeyShare& share = shares[i];
    ZUNA_CHECK(check_file_share(share, file.revision));
    if (share.role == Role::Viewer) return tampered();
    if (share_exists_for(shares.first(i), share.operator_name)) return tampered();
    const KeyShare* meta_share = find_share_for(meta_shares, share.operator_name);
    if (meta_share == nullptr || meta_share->role != share.role) return tampered();
  }
  // The loop above led from secrets shares to metadata shares; this one goes the other way, so an
  // Editor or Admin listed only in meta_shares is refused.
  for (const KeyShare& share : meta_shares) {
    if (share.role != Role::Viewer && !share_exists_for(shares, share.operator_name)) return tampered();
  }
  return {};
}

}  // namespace zuna
