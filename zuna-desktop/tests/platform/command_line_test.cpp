/*
 * Pins how single arguments are quoted for a Windows command line, the closing quote included.
 */
#include <gtest/gtest.h>

#include "platform/command_line.hpp"

namespace zuna::desktop {
namespace {

TEST(QuotedCommandLineArgument, DoublesBackslashesOnlyBeforeAQuote) {
  // In a\"b the backslash is doubled and the quote adds one of its own, which makes three; the
  // backslashes of \\sunucu stay as they are.
  const std::vector<std::pair<std::wstring, std::wstring>> cases{
      {LR"(C:\Users\Şükrü\AppData\Roaming\.zarvel\extension)", LR"("C:\Users\Şükrü\AppData\Roaming\.zarvel\extension")"},
      {L"", LR"("")"},
      {L"iki kelime", LR"("iki kelime")"},
      {LR"(C:\klasör\)", LR"("C:\klasör\\")"},
      {LR"(a"b)", LR"("a\"b")"},
      {LR"(a\"b)", LR"("a\\\"b")"},
      {LR"(\\sunucu\paylaşım)", LR"("\\sunucu\paylaşım")"},
  };
  for (const auto& [argument, quoted] : cases) EXPECT_EQ(quoted_command_line_argument(argument), quoted);
}

}  // namespace
}  // namespace zuna::desktop
