// The quoted arguments read back by the system's own parser.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include "platform/command_line.hpp"

namespace zuna::desktop {
namespace {

TEST(QuotedCommandLineArgument, IsReadBackWhole) {
  const std::vector<std::wstring> arguments{LR"(C:\Users\Şükrü Öz\.zarvel\extension)", LR"(C:\klasör\)",
                                            LR"(a"b c)", LR"(a\\"b)", L"", L"\t sekme"};
  // The parser reads the first word by the rules for a program name, so a plain name goes first
  // and the arguments under test follow.
  std::wstring command = L"explorer.exe";
  for (const std::wstring& argument : arguments) command += L" " + quoted_command_line_argument(argument);
  int count = 0;
  LPWSTR* read = ::CommandLineToArgvW(command.c_str(), &count);
  ASSERT_NE(read, nullptr);
  // One more than the arguments, for the program name. The loop below relies on this count, and it
  // also proves that the empty argument was not dropped.
  ASSERT_EQ(count, static_cast<int>(arguments.size()) + 1);
  for (std::size_t i = 0; i < arguments.size(); ++i) EXPECT_EQ(std::wstring(read[i + 1]), arguments[i]) << i;
  ::LocalFree(read);
}

}  // namespace
}  // namespace zuna::desktop
