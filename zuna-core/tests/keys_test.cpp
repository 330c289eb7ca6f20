/*
 * Checks key derivation, AES-GCM, associated data and wrapped key shares. Known answers come from
 * vector files: parse_vectors reads them strictly against the layouts, and check_vector runs the
 * calculation that belongs to each kind. The other tests start from a valid record or ciphertext,
 * change one detail and look at the kind of error. A counter of derivations on the thread tells
 * whether a refusal came before the costly PBKDF2 run. Where random values matter, a counting
 * source is installed for the thread, so the bytes drawn can be foretold.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "zuna/crypto.hpp"
#include "zuna/keys.hpp"
#include "zuna/random.hpp"

namespace zuna {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Writes two lowercase digits per byte, so 0x2b becomes 2b. The vector files allow only lowercase
// too, which lets the result be compared with their text directly.
std::string hex_of(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0x0f]);
  }
  return out;
}

// Looks at the first 32 bytes without checking the length, so the caller must pass at least that
// many.
Key32 key_of(std::span<const std::uint8_t> bytes) {
  return Key32(std::span<const std::uint8_t, 32>(bytes.data(), 32));
}

// ---------------------------------------------------------------------------
// Vector files: blocks of name=value lines, separated by blank lines, each
// block starting with kind=. Lines starting with # are comments. Anything
// else (unknown kinds or names, repeated or missing names, bad hexadecimal or
// numbers, spaces around '=', carriage returns) makes the whole file unusable.

enum class FieldType { Hex, Decimal, Text };

// The names a block of this kind must give, each exactly once. Their order in the file is free,
// apart from kind= coming first.
struct VectorLayout {
  std::string_view kind;
  std::vector<std::pair<std::string_view, FieldType>> fields;
};

// Built once on first use and kept until the program ends, so pointers into it stay valid. A kind
// added here also needs a branch in check_vector, which fails on a kind it has no check for.
const std::vector<VectorLayout>& vector_layouts() {
  using enum FieldType;
  static const std::vector<VectorLayout> layouts = {
      {"pbkdf2", {{"password", Hex}, {"salt", Hex}, {"iterations", Decimal}, {"key", Hex}}},
      {"aes-256-gcm",
       {{"key", Hex}, {"nonce", Hex}, {"aad", Hex}, {"plaintext", Hex}, {"ciphertext", Hex}, {"tag", Hex},
        {"outcome", Text}}},
      {"sha256", {{"input", Hex}, {"digest", Hex}}},
      {"domain", {{"version", Decimal}, {"revision", Decimal}, {"section", Text}, {"count", Decimal}, {"bytes", Hex}}},
      {"share", {{"version", Decimal}, {"operator", Text}, {"revision", Decimal}, {"bytes", Hex}}},
  };
  return layouts;
}

struct Vector {
  // File and line of the block's kind= line, used to trace a failed check back to the data.
  std::string where;
  std::string kind;
  // The transparent comparison lets a string_view be looked up without making a string of it
  // first.
  std::map<std::string, std::string, std::less<>> values;

  // Dereferences the search result unchecked. The name must belong to the layout of this kind, and
  // parse_vectors hands out a block only when all of those names are present.
  const std::string& text(std::string_view name) const { return values.find(name)->second; }
  // Relies on valid_value having accepted the text: an even number of digits and nothing else.
  // 0a1b gives the bytes 0a and 1b, and empty text gives no bytes.
  Bytes hex(std::string_view name) const {
    const std::string& t = text(name);
    Bytes out;
    for (std::size_t i = 0; i < t.size(); i += 2) {
      std::uint8_t b = 0;
      std::from_chars(t.data() + i, t.data() + i + 2, b, 16);
      out.push_back(b);
    }
    return out;
  }
  // Ignores the result of from_chars, because valid_value has already made sure that the whole
  // text is a number within 64 bits.
  std::uint64_t number(std::string_view name) const {
    const std::string& t = text(name);
    std::uint64_t n = 0;
    std::from_chars(t.data(), t.data() + t.size(), n);
    return n;
  }
};

bool valid_value(FieldType type, std::string_view value) {
  switch (type) {
    case FieldType::Hex:
      // An empty value passes, since all_of holds for an empty range. Vectors need that for an
      // empty input or plaintext.
      return value.size() % 2 == 0 && std::all_of(value.begin(), value.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
             });
    case FieldType::Decimal: {
      // Allows one spelling per number: 0 passes, while 02 and an empty value do not.
      if (value.empty() || (value.size() > 1 && value[0] == '0')) return false;
      std::uint64_t n = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
      // Both halves are needed. The error code catches a number too large for 64 bits, such as
      // 18446744073709551616, and the end pointer catches other characters after the digits.
      return ec == std::errc() && end == value.data() + value.size();
    }
    case FieldType::Text:
      return !value.empty() && value.front() != ' ' && value.back() != ' ';
  }
  return false;
}

// Returns the blocks in file order, or the first fault as file:line: reason. Nothing from a faulty
// file is handed out, not even the blocks before the fault.
std::expected<std::vector<Vector>, std::string> parse_vectors(std::string_view file, std::string_view text) {
  std::vector<Vector> out;
  std::optional<Vector> block;
  const VectorLayout* layout = nullptr;
  auto fail = [&](std::size_t line, std::string_view why) {
    return std::unexpected(std::string(file) + ":" + std::to_string(line) + ": " + std::string(why));
  };
  // Ends the open block: checks that no field is missing, then moves it to the result. Without an
  // open block it does nothing, so several blank lines in a row do no harm.
  auto close = [&](std::size_t line) -> std::optional<std::string> {
    if (!block) return std::nullopt;
    for (const auto& [name, type] : layout->fields) {
      if (!block->values.contains(name)) return std::string(file) + ":" + std::to_string(line) +
                                                 ": block misses " + std::string(name);
    }
    out.push_back(std::move(*block));
    block.reset();
    return std::nullopt;
  };
  // The loop below counts on this: as the text ends with a line break, each search for one
  // succeeds and eol + 1 never runs past the end.
  if (text.empty() || text.back() != '\n') return fail(0, "file does not end with a line break");
  std::size_t number = 0;
  while (!text.empty()) {
    const std::size_t eol = text.find('\n');
    const std::string_view line = text.substr(0, eol);
    text.remove_prefix(eol + 1);
    ++number;
    if (line.find('\r') != std::string_view::npos) return fail(number, "carriage return");
    if (line.empty()) {
      if (auto error = close(number)) return std::unexpected(*error);
      continue;
    }
    // Skipped without closing the block, so a comment may stand between its fields.
    if (line.front() == '#') continue;
    // Splits at the first equals sign, so a text value may contain further ones.
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || eq == 0) return fail(number, "not a name=value line");
    const std::string_view name = line.substr(0, eq);
    const std::string_view value = line.substr(eq + 1);
    if (!std::all_of(name.begin(), name.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; })) {
      return fail(number, "bad name");
    }
    // Outside a block only kind= is accepted. It selects the layout by which the lines up to the
    // next blank one are judged.
    if (!block) {
      if (name != "kind") return fail(number, "block does not start with kind=");
      auto it = std::find_if(vector_layouts().begin(), vector_layouts().end(),
                             [&](const VectorLayout& k) { return k.kind == value; });
      if (it == vector_layouts().end()) return fail(number, "unknown kind");
      layout = &*it;
      block = Vector{std::string(file) + ":" + std::to_string(number), std::string(value), {}};
      continue;
    }
    // No layout lists kind itself, so a second kind= inside a block is refused here. Two blocks
    // therefore cannot run together when the blank line between them is forgotten.
    auto field = std::find_if(layout->fields.begin(), layout->fields.end(),
                              [&](const auto& f) { return f.first == name; });
    if (field == layout->fields.end()) return fail(number, "name not known for this kind");
    if (block->values.contains(name)) return fail(number, "name given twice");
    if (!valid_value(field->second, value)) return fail(number, "malformed value");
    block->values.emplace(std::string(name), std::string(value));
  }
  // The last block may end with the file instead of a blank line.
  if (auto error = close(number)) return std::unexpected(*error);
  // A file with nothing but comments is an error, otherwise it would pass without a single check.
  if (out.empty()) return fail(number, "no vectors");
  return out;
}

// Binary mode leaves carriage returns in place for the parser to refuse. A file that cannot be
// opened gives empty text, which parse_vectors refuses as well.
std::string read_data_file(const std::string& name) {
  std::ifstream in(std::string(ZUNA_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs the calculation for one vector. A failed ASSERT leaves only this function, so the caller
// still goes on to the remaining vectors.
void check_vector(const Vector& v) {
  SCOPED_TRACE(v.where);
  if (v.kind == "pbkdf2") {
    const Bytes expected = v.hex("key");
    ASSERT_EQ(expected.size(), 32u);
    // The count is read as 64 bits and passed on as 32, so a larger one would be cut off silently
    // without this check.
    ASSERT_LE(v.number("iterations"), 0xffffffffu);
    // The backend directly: these counts are below what a vault accepts.
    std::uint8_t out[32];
    crypto::pbkdf2_sha256(v.hex("password"), v.hex("salt"), static_cast<std::uint32_t>(v.number("iterations")),
                          out);
    EXPECT_EQ(hex_of(out), hex_of(expected));
  } else if (v.kind == "aes-256-gcm") {
    const Bytes key_bytes = v.hex("key");
    ASSERT_EQ(key_bytes.size(), 32u);
    const Key32 key = key_of(key_bytes);
    Bytes sealed = v.hex("ciphertext");
    const Bytes tag = v.hex("tag");
    ASSERT_EQ(tag.size(), 16u);
    // The vectors keep ciphertext and tag apart, while the functions under test work with the tag
    // appended to the ciphertext.
    sealed.insert(sealed.end(), tag.begin(), tag.end());
    const Bytes nonce = v.hex("nonce");
    const Bytes aad = v.hex("aad");
    const Bytes plaintext = v.hex("plaintext");
    // Such a vector is checked in both directions: encrypting must give exactly these bytes, and
    // decrypting must give the plaintext back.
    if (v.text("outcome") == "opens") {
      auto encrypted = aes_gcm_encrypt(key, nonce, aad, plaintext);
      ASSERT_TRUE(encrypted) << encrypted.error().message();
      EXPECT_EQ(hex_of(*encrypted), hex_of(sealed));
      auto decrypted = aes_gcm_decrypt(key, nonce, aad, sealed);
      ASSERT_TRUE(decrypted) << decrypted.error().message();
      EXPECT_EQ(hex_of(decrypted->span()), hex_of(plaintext));
    } else if (v.text("outcome") == "refused") {
      // Guards the data itself: a plaintext given here would never be compared with anything.
      ASSERT_TRUE(plaintext.empty()) << "a refused vector has no plaintext";
      auto decrypted = aes_gcm_decrypt(key, nonce, aad, sealed);
      ASSERT_FALSE(decrypted);
      EXPECT_EQ(decrypted.error().kind, ErrorKind::WrongPassword);
    } else {
      FAIL() << "outcome is neither opens nor refused";
    }
  } else if (v.kind == "sha256") {
    EXPECT_EQ(sha256_hex(v.hex("input")), v.text("digest"));
  } else if (v.kind == "domain") {
    ASSERT_LE(v.number("version"), 0xffffffffu);
    ASSERT_LE(v.number("count"), 0xffffffffu);
    const Bytes aad = domain_aad(static_cast<std::uint32_t>(v.number("version")), v.number("revision"),
                                 v.text("section"), static_cast<std::uint32_t>(v.number("count")));
    EXPECT_EQ(hex_of(aad), v.text("bytes"));
  } else if (v.kind == "share") {
    ASSERT_LE(v.number("version"), 0xffffffffu);
    const auto version = static_cast<std::uint32_t>(v.number("version"));
    const Bytes aad = share_aad(version, v.text("operator"), v.number("revision"));
    EXPECT_EQ(hex_of(aad), v.text("bytes"));
    const Bytes prefix = share_aad_prefix(version, v.text("operator"));
    // The share's associated data is the prefix followed by eight bytes of revision. Joining the
    // prefix with those last eight bytes must give the full value again.
    EXPECT_EQ(hex_of(prefix) + hex_of(std::span(aad).last(8)), v.text("bytes"));
  } else {
    FAIL() << "no check for kind " << v.kind;
  }
}

TEST(KnownAnswers, EveryVectorFileMatches) {
  for (const std::string file :
       {"pbkdf2_hmac_sha256.vectors", "aes_256_gcm.vectors", "sha256.vectors", "associated_data.vectors"}) {
    auto vectors = parse_vectors(file, read_data_file(file));
    ASSERT_TRUE(vectors) << vectors.error();
    for (const Vector& v : *vectors) check_vector(v);
  }
}

TEST(KnownAnswers, ReaderRefusesMalformedFiles) {
  const std::string good = "kind=sha256\ninput=\ndigest=00\n";
  // The starting point must be accepted, otherwise the variants below might be refused for a
  // reason they all share. Only the form counts here: a one-byte digest is enough for the reader.
  ASSERT_TRUE(parse_vectors("good", good));
  const std::vector<std::string> bad = {
      "",
      "# only a comment\n",
      "kind=sha256\ninput=\ndigest=00",       // no final line break
      "kind=sha256\r\ninput=\ndigest=00\n",   // carriage return
      "kind=md5\ninput=\ndigest=00\n",        // unknown kind
      "input=\nkind=sha256\ndigest=00\n",     // kind not first
      "kind=sha256\ninput=\n",                // missing digest
      "kind=sha256\ninput=\ninput=\ndigest=00\n",
      "kind=sha256\ninput=\ndigest=00\nkey=00\n",
      "kind=sha256\ninput=0\ndigest=00\n",    // odd hexadecimal
      "kind=sha256\ninput=\ndigest=0G\n",
      "kind=sha256\ninput=\ndigest=AB\n",     // upper case
      "kind=sha256\ninput =\ndigest=00\n",
      "kind=sha256\ninput=\ndigest=00\n\nkind=share\nversion=02\noperator=a\nrevision=1\nbytes=\n",
      "kind=share\nversion=2\noperator=a\nrevision=18446744073709551616\nbytes=\n",
      "kind=share\nversion=2\noperator= a\nrevision=1\nbytes=\n",
      "kind=sha256\ninput=\nno equals sign\ndigest=00\n",
  };
  for (const std::string& text : bad) EXPECT_FALSE(parse_vectors("bad", text)) << text;
}

// ---------------------------------------------------------------------------

// Fills with 0, 1, 2, ... so tests can tell which bytes came from where.
class CountingSource : public RandomSource {
 public:
  // The counter runs on from one call to the next and wraps after 255, so the bytes show the order
  // of the draws as well as their place.
  void fill(std::span<std::uint8_t> out) override {
    for (auto& b : out) b = next_++;
    calls_++;
  }
  int calls() const { return calls_; }

 private:
  std::uint8_t next_ = 0;
  int calls_ = 0;
};

// Installs a source for this thread and puts the previous one back on leaving the scope, also when
// an ASSERT returns early. The source must live longer, so declare it before this object.
class ScopedSource {
 public:
  explicit ScopedSource(RandomSource* source) : previous_(set_thread_random_source(source)) {}
  ~ScopedSource() { set_thread_random_source(previous_); }

 private:
  RandomSource* previous_;
};

// Uses the lowest accepted count by default, which keeps the tests that really derive a key as
// short as the rules allow.
KdfParams valid_params(std::uint32_t iterations = kMinIterations) {
  return KdfParams{"PBKDF2-HMAC-SHA256", "SHA256", iterations, Bytes(16, 0x5a)};
}

TEST(KdfParams, RulesOfTheRecord) {
  struct Case {
    const char* label;
    std::function<void(KdfParams&)> change;
    bool accepted;
  };
  // Both limits of the count, 100000 and 5000000, are themselves accepted. The names must match
  // byte for byte, down to a trailing NUL, and the salt must have exactly 16 bytes.
  const std::vector<Case> cases = {
      {"lowest count", [](KdfParams& p) { p.iterations = 100000; }, true},
      {"highest count", [](KdfParams& p) { p.iterations = 5000000; }, true},
      {"count below", [](KdfParams& p) { p.iterations = 99999; }, false},
      {"count above", [](KdfParams& p) { p.iterations = 5000001; }, false},
      {"no iterations", [](KdfParams& p) { p.iterations = 0; }, false},
      {"algorithm case", [](KdfParams& p) { p.algorithm = "pbkdf2-hmac-sha256"; }, false},
      {"algorithm one letter", [](KdfParams& p) { p.algorithm = "PBKDF2-HMAC-Sha256"; }, false},
      {"algorithm with NUL", [](KdfParams& p) { p.algorithm.push_back('\0'); }, false},
      {"hash with hyphen", [](KdfParams& p) { p.hash = "SHA-256"; }, false},
      {"hash case", [](KdfParams& p) { p.hash = "sha256"; }, false},
      {"salt 15", [](KdfParams& p) { p.salt.resize(15); }, false},
      {"salt 17", [](KdfParams& p) { p.salt.resize(17); }, false},
      {"no salt", [](KdfParams& p) { p.salt.clear(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    KdfParams params = valid_params();
    c.change(params);
    const auto checked = check_kdf_params(params);
    EXPECT_EQ(checked.has_value(), c.accepted);
    if (c.accepted) continue;
    EXPECT_EQ(checked.error().kind, ErrorKind::Tampered);
    // The derivation call has to refuse bad parameters by itself, and the unchanged counter shows
    // that it did so before deriving anything.
    const std::uint64_t before = derivations_on_this_thread();
    auto derived = pbkdf2_hmac_sha256(bytes_of("parola123"), params);
    ASSERT_FALSE(derived);
    EXPECT_EQ(derived.error().kind, ErrorKind::Tampered);
    EXPECT_EQ(derivations_on_this_thread(), before);
  }
}

TEST(KdfParams, NewParamsTakeTheirSaltFromTheThreadSource) {
  CountingSource source;
  ScopedSource scoped(&source);
  const KdfParams params = new_kdf_params(600000);
  EXPECT_EQ(params.algorithm, "PBKDF2-HMAC-SHA256");
  EXPECT_EQ(params.hash, "SHA256");
  EXPECT_EQ(params.iterations, 600000u);
  // Sixteen bytes from the start of the counting source, so the salt is taken in one piece from
  // the first bytes drawn.
  EXPECT_EQ(hex_of(params.salt), "000102030405060708090a0b0c0d0e0f");
  EXPECT_TRUE(check_kdf_params(params));
}

TEST(Pbkdf2, PasswordLongerThanABlockDerivesAsItsDigest) {
  const KdfParams params = valid_params();
  // HMAC replaces a key longer than the 64-byte SHA-256 block with its digest. The password and
  // its digest must then derive the same key, and 65 is the first size where this happens.
  for (std::size_t size : {65u, 200u}) {
    SCOPED_TRACE(size);
    Bytes password(size);
    for (std::size_t i = 0; i < size; ++i) password[i] = static_cast<std::uint8_t>('a' + i % 26);
    std::uint8_t digest[32];
    crypto::sha256(password, digest);
    auto long_key = pbkdf2_hmac_sha256(password, params);
    auto digest_key = pbkdf2_hmac_sha256(digest, params);
    ASSERT_TRUE(long_key && digest_key);
    EXPECT_EQ(hex_of(long_key->span()), hex_of(digest_key->span()));
  }
  // Exactly one block is used as it stands.
  const Bytes block(64, 'k');
  std::uint8_t digest[32];
  crypto::sha256(block, digest);
  EXPECT_NE(hex_of(pbkdf2_hmac_sha256(block, params)->span()), hex_of(pbkdf2_hmac_sha256(digest, params)->span()));
}

TEST(AesGcm, RefusalsByKind) {
  const Key32 key = key_of(Bytes(32, 7));
  const Bytes nonce(12, 1);
  const Bytes aad = bytes_of("aad");
  auto sealed = aes_gcm_encrypt(key, nonce, aad, bytes_of("gizli"));
  ASSERT_TRUE(sealed);
  // Five bytes of text and the 16-byte tag.
  ASSERT_EQ(sealed->size(), 5u + 16u);

  struct Case {
    const char* label;
    Bytes nonce;
    Bytes input;
    ErrorKind kind;
  };
  // A nonce of the wrong size is a fault in the record and counts as tampering. Input that is too
  // short, or a tag that does not fit, counts as a wrong password. The last case keeps the tag but
  // drops the five bytes it was made for.
  const std::vector<Case> cases = {
      {"nonce 11", Bytes(11, 1), *sealed, ErrorKind::Tampered},
      {"nonce 13", Bytes(13, 1), *sealed, ErrorKind::Tampered},
      {"no nonce", Bytes{}, *sealed, ErrorKind::Tampered},
      {"shorter than tag", nonce, Bytes(sealed->begin(), sealed->begin() + 15), ErrorKind::WrongPassword},
      {"empty input", nonce, Bytes{}, ErrorKind::WrongPassword},
      {"tag only", nonce, Bytes(sealed->end() - 16, sealed->end()), ErrorKind::WrongPassword},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto opened = aes_gcm_decrypt(key, c.nonce, aad, c.input);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().kind, c.kind);
  }
  auto wrong_key = aes_gcm_decrypt(key_of(Bytes(32, 8)), nonce, aad, *sealed);
  ASSERT_FALSE(wrong_key);
  EXPECT_EQ(wrong_key.error().kind, ErrorKind::WrongPassword);

  // Encryption that the cipher cannot do is a crypto failure with its text.
  auto refused = aes_gcm_encrypt(key, Bytes(11, 1), aad, bytes_of("gizli"));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), VaultError::crypto("AES-GCM şifreleme başarısız"));
  // The message puts a heading for the kind of error before the text that the error carries.
  EXPECT_EQ(refused.error().message(), "şifreleme hatası: AES-GCM şifreleme başarısız");
}

TEST(RandomValues, ComeFromTheThreadSource) {
  CountingSource source;
  ScopedSource scoped(&source);
  // The order of these two calls matters: the key takes bytes 00 to 1f, and the nonce goes on with
  // 20 to 2b.
  const Key32 key = random_key_32();
  const Bytes nonce = random_nonce_12();
  EXPECT_EQ(hex_of(key.span()), "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
  EXPECT_EQ(hex_of(nonce), "202122232425262728292a2b");
  EXPECT_EQ(source.calls(), 2);
}

// ---------------------------------------------------------------------------

constexpr std::uint64_t kRevision = 0x0102030405060708;

// A share wrapped under a derived key, together with everything needed to open it. Members are set
// in the order they are declared, so password, params and section_key are ready when the
// constructor body uses them. Building one costs a full derivation, so tests read the counter only
// afterwards.
struct ShareFixture {
  Bytes password = bytes_of("Çok gizli parola 1");
  KdfParams params = valid_params();
  Key32 section_key = key_of(Bytes(32, 0xc3));
  KeyShare share;

  ShareFixture() {
    auto kek = pbkdf2_hmac_sha256(password, params);
    // The eight bytes of kRevision all differ, so a wrong byte order would show. The creation time
    // is negative to show that such a value is kept.
    auto wrapped = wrap_key_share(section_key, *kek, "Gülşen Öztürk", Role::Editor, params, kRevision, -42);
    share = std::move(*wrapped);
  }
};

TEST(KeyShares, WrapThenUnwrap) {
  ShareFixture f;
  const KeyShare& s = f.share;
  EXPECT_EQ(s.operator_name, "Gülşen Öztürk");
  EXPECT_EQ(s.kdf, f.params);
  EXPECT_EQ(s.nonce.size(), 12u);
  // The 32-byte key and its 16-byte tag.
  EXPECT_EQ(s.wrapped.size(), 48u);
  EXPECT_EQ(s.aad, share_aad(2, "Gülşen Öztürk", kRevision));
  EXPECT_EQ(s.role, Role::Editor);
  EXPECT_EQ(s.created_at, -42);
  EXPECT_TRUE(check_share(s, 2));
  EXPECT_EQ(share_revision(s), kRevision);

  // Both counters are read after the fixture is built, so only the unwrapping below is measured.
  const std::int64_t live = secret_stats().live_buffers.load();
  const std::uint64_t before = derivations_on_this_thread();
  // Two rounds, because a cached key would show up as one derivation instead of two.
  for (int round = 0; round < 2; ++round) {
    auto key = unwrap_share(f.password, s, 2);
    ASSERT_TRUE(key) << key.error().message();
    EXPECT_TRUE(*key == f.section_key);
  }
  // Nothing is cached between unwraps, and no plaintext buffer outlives one.
  EXPECT_EQ(derivations_on_this_thread(), before + 2);
  EXPECT_EQ(secret_stats().live_buffers.load(), live);
}

TEST(KeyShares, EachWrapDrawsItsOwnNonce) {
  ShareFixture f;
  // The same password and parameters give the same wrapping key as in the fixture, so the nonce is
  // all that can make the two shares differ. AES-GCM must not use a nonce twice under one key.
  const Key32 kek = *pbkdf2_hmac_sha256(f.password, f.params);
  auto again = wrap_key_share(f.section_key, kek, "Gülşen Öztürk", Role::Editor, f.params, kRevision, -42);
  ASSERT_TRUE(again);
  EXPECT_NE(again->nonce, f.share.nonce);
  EXPECT_NE(again->wrapped, f.share.wrapped);

  CountingSource source;
  ScopedSource scoped(&source);
  auto counted = wrap_key_share(f.section_key, kek, "x", Role::Admin, f.params, 1, 0);
  ASSERT_TRUE(counted);
  // The nonce is made of the first twelve bytes drawn, so wrapping takes nothing from the source
  // before it.
  EXPECT_EQ(hex_of(counted->nonce), "000102030405060708090a0b");
}

TEST(KeyShares, StructuralFaultsAreTamperedBeforeAnyDerivation) {
  // A count that would take seconds to derive: a derivation would show in the
  // counter long before the timing did.
  ShareFixture f;
  KeyShare base = f.share;
  // Raised after wrapping, so this share would no longer open. That does not matter here, since
  // only its structure is checked.
  base.kdf.iterations = kMaxIterations;
  ASSERT_TRUE(check_share(base, 2));

  const std::string long_name(257, 'a');
  const std::string longest_name(256, 'a');
  struct Case {
    const char* label;
    std::function<void(KeyShare&)> change;
    bool accepted;
  };
  // The name cases also rebuild the associated data, so that the length of the name alone decides.
  // The later cases leave the name and change the associated data, which must consist of the
  // prefix for that version and name and exactly eight more bytes.
  const std::vector<Case> cases = {
      {"name of 256 bytes",
       [&](KeyShare& s) {
         s.operator_name = SecretString(std::string_view(longest_name));
         s.aad = share_aad(2, longest_name, 1);
       },
       true},
      {"name of 257 bytes",
       [&](KeyShare& s) {
         s.operator_name = SecretString(std::string_view(long_name));
         s.aad = share_aad(2, long_name, 1);
       },
       false},
      {"empty name",
       [](KeyShare& s) {
         s.operator_name = "";
         s.aad = share_aad(2, "", 1);
       },
       false},
      {"nonce 11", [](KeyShare& s) { s.nonce.pop_back(); }, false},
      {"nonce 13", [](KeyShare& s) { s.nonce.push_back(0); }, false},
      {"wrapped 47", [](KeyShare& s) { s.wrapped.pop_back(); }, false},
      {"wrapped 49", [](KeyShare& s) { s.wrapped.push_back(0); }, false},
      {"salt 15", [](KeyShare& s) { s.kdf.salt.pop_back(); }, false},
      {"count above", [](KeyShare& s) { s.kdf.iterations = kMaxIterations + 1; }, false},
      {"hash with hyphen", [](KeyShare& s) { s.kdf.hash = "SHA-256"; }, false},
      {"aad names another operator", [](KeyShare& s) { s.aad = share_aad(2, "Gülşen Öztürk2", kRevision); },
       false},
      {"aad name differs in one byte", [](KeyShare& s) { s.aad = share_aad(2, "Gülşen Öztürl", kRevision); },
       false},
      {"aad of another version", [](KeyShare& s) { s.aad = share_aad(3, "Gülşen Öztürk", kRevision); }, false},
      {"aad revision 7 bytes", [](KeyShare& s) { s.aad.pop_back(); }, false},
      {"aad revision 9 bytes", [](KeyShare& s) { s.aad.push_back(0); }, false},
      {"aad label changed", [](KeyShare& s) { s.aad[0] ^= 0x20; }, false},
      {"no aad", [](KeyShare& s) { s.aad.clear(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    KeyShare share = base;
    c.change(share);
    const auto checked = check_share(share, 2);
    EXPECT_EQ(checked.has_value(), c.accepted);
    if (c.accepted) continue;
    EXPECT_EQ(checked.error().kind, ErrorKind::Tampered);
    // Unwrapping must repeat the structural check by itself and stop there. With the count at its
    // maximum, deriving first would cost the full run on a record that is bad anyway.
    const std::uint64_t before = derivations_on_this_thread();
    auto unwrapped = unwrap_share(f.password, share, 2);
    ASSERT_FALSE(unwrapped);
    EXPECT_EQ(unwrapped.error().kind, ErrorKind::Tampered);
    EXPECT_EQ(derivations_on_this_thread(), before);
  }
  // The version the caller expects is part of the prefix.
  EXPECT_EQ(check_share(base, 3).error().kind, ErrorKind::Tampered);
}

TEST(KeyShares, RefusedOpeningsAreWrongPassword) {
  ShareFixture f;
  struct Case {
    const char* label;
    std::function<void(KeyShare&, Bytes&)> change;
  };
  // Each change keeps the share well formed, so only the failed decryption can reveal it. The
  // structural check does not judge the value of the revision, but those bytes are authenticated
  // with the wrapped key. A changed salt or count simply derives another key.
  const std::vector<Case> cases = {
      {"wrong password", [](KeyShare&, Bytes& p) { p.back() ^= 1; }},
      {"password with a trailing blank", [](KeyShare&, Bytes& p) { p.push_back(' '); }},
      {"first wrapped byte", [](KeyShare& s, Bytes&) { s.wrapped.front() ^= 1; }},
      {"last tag byte", [](KeyShare& s, Bytes&) { s.wrapped.back() ^= 0x80; }},
      {"nonce byte", [](KeyShare& s, Bytes&) { s.nonce[5] ^= 1; }},
      {"last revision byte", [](KeyShare& s, Bytes&) { s.aad.back() ^= 1; }},
      {"first revision byte", [](KeyShare& s, Bytes&) { s.aad[s.aad.size() - 8] ^= 1; }},
      {"salt byte", [](KeyShare& s, Bytes&) { s.kdf.salt[0] ^= 1; }},
      {"iteration count", [](KeyShare& s, Bytes&) { s.kdf.iterations += 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    KeyShare share = f.share;
    Bytes password = f.password;
    c.change(share, password);
    // Makes sure the case really gets as far as the decryption. A structural fault would give the
    // other kind of error.
    ASSERT_TRUE(check_share(share, 2));
    // Compared again after the refusal: a failed opening must release its secret buffers just as a
    // successful one does.
    const std::int64_t live = secret_stats().live_buffers.load();
    auto unwrapped = unwrap_share(password, share, 2);
    ASSERT_FALSE(unwrapped);
    EXPECT_EQ(unwrapped.error().kind, ErrorKind::WrongPassword);
    EXPECT_EQ(secret_stats().live_buffers.load(), live);
  }
}

}  // namespace
}  // namespace zuna
