/*
 * Builds the font candidates below the Windows folder, without checking that they exist.
 */
#include <windows.h>

#include "platform/font_files.hpp"

namespace zuna::desktop {

UiFontFiles ui_font_files() {
  wchar_t buffer[MAX_PATH + 1];
  const UINT n = ::GetWindowsDirectoryW(buffer, MAX_PATH + 1);
  const std::filesystem::path windows =
      n == 0 || n > MAX_PATH ? std::filesystem::path(L"C:\\Windows") : std::filesystem::path(std::wstring(buffer, n));
  const std::filesystem::path fonts = windows / L"Fonts";
  return {{fonts / L"segoeui.ttf", fonts / L"tahoma.ttf", fonts / L"arial.ttf"},
          {fonts / L"segoeuib.ttf", fonts / L"tahomabd.ttf", fonts / L"arialbd.ttf"},
          {fonts / L"consola.ttf", fonts / L"cour.ttf"}};
}

}  // namespace zuna::desktop
