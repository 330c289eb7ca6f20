#pragma once
// The one error type of the vault core, the file store and the import.

#include <cstdint>
#include <expected>
#include <string>

namespace zuna {

enum class ErrorKind : std::uint8_t {
  Crypto,
  InvalidFormat,
  Tampered,
  WrongPassword,
  Locked,
  LimitExceeded,
  Storage,
  AlreadyExists,
  NotFound,
  Conflict,
  Forbidden,
  OperatorNotFound,
};

struct VaultError {
  ErrorKind kind;
  // Payload text of Crypto, InvalidFormat, Storage and Conflict.
  std::string text;
  // Payload of LimitExceeded: `what` is one of a fixed set of names.
  std::string what;
  std::uint64_t limit = 0;
  std::uint64_t found = 0;

  static VaultError crypto(std::string text) { return {ErrorKind::Crypto, std::move(text), {}, 0, 0}; }
  static VaultError invalid_format(std::string text) {
    return {ErrorKind::InvalidFormat, std::move(text), {}, 0, 0};
  }
  static VaultError tampered() { return {ErrorKind::Tampered, {}, {}, 0, 0}; }
  static VaultError wrong_password() { return {ErrorKind::WrongPassword, {}, {}, 0, 0}; }
  static VaultError locked() { return {ErrorKind::Locked, {}, {}, 0, 0}; }
  static VaultError limit_exceeded(std::string what, std::uint64_t limit, std::uint64_t found) {
    return {ErrorKind::LimitExceeded, {}, std::move(what), limit, found};
  }
  static VaultError storage(std::string text) { return {ErrorKind::Storage, std::move(text), {}, 0, 0}; }
  static VaultError already_exists() { return {ErrorKind::AlreadyExists, {}, {}, 0, 0}; }
  static VaultError not_found() { return {ErrorKind::NotFound, {}, {}, 0, 0}; }
  static VaultError conflict(std::string text) { return {ErrorKind::Conflict, std::move(text), {}, 0, 0}; }
  static VaultError forbidden() { return {ErrorKind::Forbidden, {}, {}, 0, 0}; }
  static VaultError operator_not_found() { return {ErrorKind::OperatorNotFound, {}, {}, 0, 0}; }

  // The fixed Turkish core text with the payload put in.
  std::string message() const;

  friend bool operator==(const VaultError&, const VaultError&) = default;
};

template <typename T>
using Result = std::expected<T, VaultError>;
using Status = std::expected<void, VaultError>;

}  // namespace zuna

// Propagates the error of an expression yielding a Result; binds the value.
#define ZUNA_CONCAT_INNER(a, b) a##b
#define ZUNA_CONCAT(a, b) ZUNA_CONCAT_INNER(a, b)
#define ZUNA_TRY_IMPL(tmp, decl, expr)                          \
  auto tmp = (expr);                                            \
  if (!tmp) return std::unexpected(std::move(tmp).error());     \
  decl = std::move(*tmp)
#define ZUNA_TRY(decl, expr) ZUNA_TRY_IMPL(ZUNA_CONCAT(zuna_try_, __LINE__), decl, expr)
#define ZUNA_CHECK(expr)                                                          \
  do {                                                                            \
    auto zuna_check_result = (expr);                                              \
    if (!zuna_check_result) return std::unexpected(std::move(zuna_check_result).error()); \
  } while (false)
