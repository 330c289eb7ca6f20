// The files the actions replace through a temporary name beside them: an
// exported backup, the audit report and the extension's files. Someone who
// may write in that folder (a shared one) can plant a link under the
// temporary name; the program removes it and writes a new file instead of
// writing through it.
#include <gtest/gtest.h>

#include <functional>

#include "app/audit_actions.hpp"
#include "app/backup_actions.hpp"
#include "app/extension_actions.hpp"
#include "support/extension_fixture.hpp"
#include "zuna/extension_files.hpp"
#include "zuna/vault_file.hpp"

namespace zuna::desktop {
namespace {

using testing::read_bytes;
using testing::write_bytes;

struct PlantedTemporary : testing::ExtensionSetUp {
  testing::TempFolder shared;
  std::filesystem::path victim = shared / "başkasının dosyası.txt";

  struct Writer {
    const char* what;
    std::filesystem::path target;
    std::function<void()> write;
    // Whether the target holds what the action writes.
    std::function<bool(const std::string&)> written;
  };

  std::vector<Writer> writers() {
    const std::string manifest(extension::extension_files()[0].bytes);
    return {
        {"exported backup", shared / "arşiv.json", [this] { export_backup_to(app, shared / "arşiv.json"); },
         [](const std::string& text) { return deserialize_vault_file(text).has_value(); }},
        {"audit report", shared / "rapor.html", [this] { write_audit_report(app, shared / "rapor.html"); },
         [](const std::string& text) { return text.starts_with("<!doctype html>"); }},
        {"extension file", data / "extension" / "manifest.json", [this] { prepare_extension(app); },
         [manifest](const std::string& text) { return text == manifest; }},
    };
  }
};

TEST_F(PlantedTemporary, ALinkAtTheTemporaryNameIsReplacedNotWrittenThrough) {
  for (const bool symbolic : {false, true}) {
#ifdef _WIN32
    if (symbolic) continue;  // needs a right a user rarely has
#endif
    for (const Writer& writer : writers()) {
      SCOPED_TRACE(std::string(writer.what) + (symbolic ? ", symbolic link" : ", hard link"));
      app.error_text.clear();
      // An export takes the password out of its field.
      app.backup_form.backup_password = SecretString("yedek-parolası");
      write_bytes(victim, "dokunulmamalı");
      std::filesystem::create_directories(writer.target.parent_path());
      std::filesystem::path temporary = writer.target;
      temporary += ".tmp";
      std::filesystem::remove(temporary);
      if (symbolic) {
        std::filesystem::create_symlink(victim, temporary);
      } else {
        std::filesystem::create_hard_link(victim, temporary);
      }
      writer.write();
      EXPECT_EQ(app.error_text, "");
      EXPECT_EQ(read_bytes(victim), "dokunulmamalı");
      const auto target = read_bytes(writer.target);
      ASSERT_TRUE(target);
      EXPECT_TRUE(writer.written(*target)) << target->substr(0, 80);
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temporary)));
    }
  }
}

}  // namespace
}  // namespace zuna::desktop
