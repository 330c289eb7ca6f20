/*
 * Runs the zenity file dialog against a shell script that takes zenity's place. The script records
 * the arguments it was given and then prints an answer or exits with a code, as each test sets it.
 * This shows both directions: which arguments the dialog passes, and how it turns output and exit
 * codes into a path, no choice or an error.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "platform/file_dialog_zenity.hpp"
#include "support/test_support.hpp"

namespace zuna::desktop {
namespace {

using testing::read_bytes;
using testing::TempFolder;
using testing::write_bytes;

// A stand-in for zenity: writes each argument on a line of its own to
// "args" and answers as the script body says.
struct FakeZenity {
  TempFolder folder;
  std::filesystem::path program = folder / "zenity";

  void answer(std::string_view body) {
    // Each run rewrites "args", so arguments() shows the latest call only.
    write_bytes(program, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                             (folder / "args").string() + "\"\n" + std::string(body) + "\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  }
  std::string arguments() const { return read_bytes(folder / "args").value_or(""); }
};

TEST(ZenityFileDialog, PassesEachArgumentWholeAndReadsTheAnswer) {
  FakeZenity zenity;
  auto dialog = zenity_file_dialog(zenity.program.string());
  const std::array<FileFilter, 1> filters{{{"Zarvel yedeği", {"json"}}}};

  // A name with blanks and shell characters stays one argument, as typed.
  zenity.answer("printf '/ev/yedek; $(x) ş.json\\n'");
  auto opened = dialog->open_file(filters);
  ASSERT_TRUE(opened);
  EXPECT_EQ(*opened, std::filesystem::path("/ev/yedek; $(x) ş.json"));
  EXPECT_EQ(zenity.arguments(), "--file-selection\n--file-filter=Zarvel yedeği | *.json\n");

  // The script still gives the answer set above; here only the arguments matter.
  auto saved = dialog->save_file("yedek $(rm) 'a'.json", filters);
  ASSERT_TRUE(saved);
  EXPECT_EQ(zenity.arguments(),
            "--file-selection\n--save\n--confirm-overwrite\n--filename=yedek $(rm) 'a'.json\n"
            "--file-filter=Zarvel yedeği | *.json\n");

  ASSERT_TRUE(dialog->pick_folder());
  EXPECT_EQ(zenity.arguments(), "--file-selection\n--directory\n");
}

TEST(ZenityFileDialog, CancelIsNoChoiceAndAFailureIsAnError) {
  FakeZenity zenity;
  auto dialog = zenity_file_dialog(zenity.program.string());
  zenity.answer("exit 1");
  auto cancelled = dialog->pick_folder();
  // Two layers: the outer result says whether the dialog worked, the inner value whether something
  // was chosen. Exit code 1 is a cancel, while 5 below is a failure.
  ASSERT_TRUE(cancelled);
  EXPECT_FALSE(*cancelled);

  zenity.answer("exit 5");
  auto failed = dialog->pick_folder();
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().text, zenity.program.string() + " başarısız (çıkış kodu 5)");

  auto missing = zenity_file_dialog((zenity.folder / "yok").string())->pick_folder();
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, IoErrorKind::NotFound);
}

}  // namespace
}  // namespace zuna::desktop
