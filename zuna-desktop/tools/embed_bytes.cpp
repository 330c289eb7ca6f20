// Writes a C++ source that gives a file's bytes to the program, so that a
// font is part of the executable rather than a file beside it.
// Usage: embed_bytes INPUT OUTPUT HEADER FUNCTION
//   OUTPUT defines `std::span<const unsigned char> FUNCTION() noexcept` in
//   namespace zuna::desktop, as declared in HEADER.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: embed_bytes INPUT OUTPUT HEADER FUNCTION\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    std::fprintf(stderr, "embed_bytes: cannot read %s\n", argv[1]);
    return 1;
  }
  if (bytes.empty()) {
    std::fprintf(stderr, "embed_bytes: %s is empty\n", argv[1]);
    return 1;
  }
  std::string out;
  out.reserve(bytes.size() * 4 + 1024);
  out += "// Generated from ";
  out += argv[1];
  out += " by embed_bytes.\n#include \"";
  out += argv[3];
  out += "\"\n\n";
  // One string literal: it compiles far faster than an initializer list.
  out += "#pragma GCC diagnostic ignored \"-Woverlength-strings\"\n\n";
  out += "namespace zuna::desktop {\nnamespace {\n\nconstexpr char kBytes[] =\n\"";
  std::size_t column = 0;
  for (unsigned char byte : bytes) {
    char escape[8];
    // Octal escapes end after three digits, so no following byte can
    // extend one.
    std::snprintf(escape, sizeof escape, "\\%03o", byte);
    out += escape;
    if (++column == 32) {
      out += "\"\n\"";
      column = 0;
    }
  }
  out += "\";\n\n}  // namespace\n\nstd::span<const unsigned char> ";
  out += argv[4];
  out += "() noexcept {\n  return {reinterpret_cast<const unsigned char*>(kBytes), sizeof kBytes - 1};\n}\n\n";
  out += "}  // namespace zuna::desktop\n";
  std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
  file << out;
  file.close();
  if (!file) {
    std::fprintf(stderr, "embed_bytes: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
