// The embedded extension files against the source folder, and the extension
// id against one computed here from the manifest's key.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "zuna/crypto.hpp"
#include "zuna/extension_files.hpp"
#include "zuna/extension_id.hpp"

namespace {

using zuna::extension::extension_files;

// Set by the build as macros. The source folder is read at run time, so it must still be there
// when the tests run.
constexpr std::string_view kSourceDir = ZARVEL_EXTENSION_SOURCE_DIR;
constexpr std::string_view kTestOrigin = ZARVEL_TEST_PORTAL_ORIGIN;

// Binary mode keeps line ends as stored, which the byte comparison needs. A file that does not
// open fails the test without stopping it, and the text comes back empty.
std::string read_source(std::string_view relative_name) {
  std::ifstream in(std::string(kSourceDir) + "/" + std::string(relative_name), std::ios::binary);
  EXPECT_TRUE(in) << relative_name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The search resumes behind the inserted value, so a value that contains the marker cannot loop
// forever. The marker must not be empty.
void replace_all(std::string& text, std::string_view marker, std::string_view value) {
  for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size())) {
    text.replace(at, marker.size(), value);
  }
}

TEST(ExtensionFiles, AreTheSourceFilesInWritingOrderWithTheOriginInPlace) {
  constexpr std::array<std::string_view, 9> kWritingOrder{
      "manifest.json", "lib.js",           "background.js",    "content.js",      "popup.html",
      "popup.js",      "icons/icon16.png", "icons/icon48.png", "icons/icon128.png"};
  const auto files = extension_files();
  // Stops the test on a mismatch, since the loop below indexes both lists with one counter.
  ASSERT_EQ(files.size(), kWritingOrder.size());

  const std::string host(kTestOrigin.substr(std::string_view("https://").size()));
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(kWritingOrder[i]);
    EXPECT_EQ(files[i].relative_name, kWritingOrder[i]);
    std::string expected = read_source(kWritingOrder[i]);
    replace_all(expected, "@ZARVEL_PORTAL_ORIGIN@", kTestOrigin);
    replace_all(expected, "@ZARVEL_PORTAL_HOST@", host);
    EXPECT_EQ(files[i].bytes, expected);
    // Catches a marker that neither replacement above knows: it would stand in both texts and pass
    // the comparison.
    EXPECT_EQ(files[i].bytes.find("@ZARVEL_"), std::string_view::npos);
  }
  EXPECT_EQ(zuna::extension::portal_origin(), kTestOrigin);
  EXPECT_EQ(zuna::extension::portal_host(), host);
}

TEST(ExtensionFiles, OriginStandsInTheManifestMatchesThePopupAndTheWorker) {
  const auto files = extension_files();
  const std::string pattern = "\"" + std::string(kTestOrigin) + "/*\"";
  // The indexes 0, 4 and 2 rest on the writing order checked above: manifest, popup page,
  // background script.
  const std::string_view manifest = files[0].bytes;
  const auto first = manifest.find(pattern);
  ASSERT_NE(first, std::string_view::npos);
  // Starting one past the first match makes this a second occurrence.
  EXPECT_NE(manifest.find(pattern, first + 1), std::string_view::npos) << "host_permissions and matches";
  EXPECT_NE(files[4].bytes.find("Önce giris.zarvel.test giriş sayfasını açın."), std::string_view::npos);
  EXPECT_NE(files[2].bytes.find("\"https://giris.zarvel.test\""), std::string_view::npos);
  EXPECT_NE(files[2].bytes.find("\"giris.zarvel.test\""), std::string_view::npos);
}

// Each character adds six bits, and a byte leaves as soon as eight are held. For "TW", 19 and 22
// give 1238 in twelve bits; shifted right by four that is 77, 'M', with four bits left over. Older
// bits stay above and the cast to a byte drops them.
std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text) {
  constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  if (text.size() % 4 != 0) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> out;
  std::uint32_t bits = 0;
  int count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '=') {
      // Padding may start only in the last two places: in four characters, '=' at index 2 passes
      // and at index 1 fails.
      if (i + 2 < text.size()) {
        return std::nullopt;
      }
      break;
    }
    const auto value = kAlphabet.find(text[i]);
    if (value == std::string_view::npos) {
      return std::nullopt;
    }
    bits = (bits << 6) | static_cast<std::uint32_t>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<std::uint8_t>(bits >> count));
    }
  }
  return out;
}

std::string manifest_key() {
  const std::string_view manifest = extension_files()[0].bytes;
  // The line feed and two spaces tie the match to a member at the manifest's outer indentation.
  // Without one the key is empty and the size check in the test fails.
  constexpr std::string_view kKeyMember = "\n  \"key\": \"";
  const auto start = manifest.find(kKeyMember);
  if (start == std::string_view::npos) {
    return {};
  }
  const auto value = start + kKeyMember.size();
  return std::string(manifest.substr(value, manifest.find('"', value) - value));
}

TEST(ExtensionId, FollowsFromTheManifestKey) {
  const std::string key = manifest_key();
  // 91 bytes make 31 groups of three, the last one padded, so 31 * 4 = 124 characters.
  ASSERT_EQ(key.size(), 124u);
  const auto der = decode_base64(key);
  ASSERT_TRUE(der.has_value());
  // SubjectPublicKeyInfo of an uncompressed P-256 point: id-ecPublicKey,
  // prime256v1, then 0x04 and the two 32-byte coordinates.
  const std::vector<std::uint8_t> kP256Prefix{0x30, 0x59, 0x30, 0x13, 0x06, 0x07, 0x2a, 0x86, 0x48,
                                              0xce, 0x3d, 0x02, 0x01, 0x06, 0x08, 0x2a, 0x86, 0x48,
                                              0xce, 0x3d, 0x03, 0x01, 0x07, 0x03, 0x42, 0x00, 0x04};
  // 27 prefix bytes and 64 of coordinates. It must hold before the comparison below reads 27
  // bytes.
  ASSERT_EQ(der->size(), 91u);
  EXPECT_TRUE(std::equal(kP256Prefix.begin(), kP256Prefix.end(), der->begin()));

  std::array<std::uint8_t, zuna::crypto::kDigestSize> digest{};
  zuna::crypto::sha256(*der, digest);
  std::string id;
  // The first 16 digest bytes become 32 letters from a to p, high half first: 0x3f gives "dp".
  for (std::size_t i = 0; i < 16; ++i) {
    id += static_cast<char>('a' + (digest[i] >> 4));
    id += static_cast<char>('a' + (digest[i] & 0x0f));
  }
  EXPECT_EQ(zuna::extension::extension_id, id);
}

// Needs neither the decoder nor the hash used above, so a mistake in those cannot hide here.
TEST(ExtensionId, MatchesTheIdOpenSslComputed) {
  std::string recorded = read_source("tests/data/extension_id.txt");
  while (!recorded.empty() && (recorded.back() == '\n' || recorded.back() == '\r')) {
    recorded.pop_back();
  }
  EXPECT_EQ(zuna::extension::extension_id, recorded);
}

}  // namespace
