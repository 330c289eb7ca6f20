/*
 * Builds the parts of a small workbook by joining strings, then packs them with make_zip. Rows
 * from inline_row fit into worksheet_xml, and the finished parts go to make_workbook. Nothing is
 * escaped on the way, so a "&" or "<" in an argument reaches the XML as written.
 */
#include "workbook_builder.hpp"

#include "zip_writer.hpp"

namespace zuna::testkit {

std::string worksheet_xml(std::string_view rows) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
  xml += rows;
  xml += "</sheetData></worksheet>";
  return xml;
}

std::string shared_strings_xml(const std::vector<std::string>& texts) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
  // Cells refer to a shared string by its position, so order and duplicates are kept.
  for (const std::string& text : texts) xml += "<si><t>" + text + "</t></si>";
  xml += "</sst>";
  return xml;
}

std::string styles_xml(const std::vector<std::pair<std::uint32_t, std::string>>& formats,
                       const std::vector<std::uint32_t>& cell_format_ids) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><numFmts>";
  for (const auto& [id, code] : formats) {
    xml += "<numFmt numFmtId=\"" + std::to_string(id) + "\" formatCode=\"" + code + "\"/>";
  }
  xml += "</numFmts><cellStyleXfs><xf numFmtId=\"0\"/></cellStyleXfs><cellXfs>";
  // A cell's style number is a position in this list: with ids {0, 164}, style 1 uses format 164.
  for (std::uint32_t id : cell_format_ids) xml += "<xf numFmtId=\"" + std::to_string(id) + "\" xfId=\"0\"/>";
  xml += "</cellXfs></styleSheet>";
  return xml;
}

std::string column_name(std::uint32_t index) {
  std::string name;
  // The letters have no zero digit, hence the n - 1. Index 25 gives "Z"; index 27 starts with n =
  // 28, puts down "B", goes on with n = 1 and puts "A" in front, giving "AB".
  for (std::uint32_t n = index + 1; n > 0; n = (n - 1) / 26) {
    name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
  }
  return name;
}

std::string inline_row(const std::vector<std::string>& texts) {
  std::string xml = "<row>";
  for (std::uint32_t i = 0; i < texts.size(); ++i) {
    xml += "<c r=\"" + column_name(i) + "\" t=\"inlineStr\"><is><t>" + texts[i] + "</t></is></c>";
  }
  xml += "</row>";
  return xml;
}

std::vector<std::uint8_t> make_workbook(std::string_view sheet, std::string_view shared_strings,
                                        std::string_view styles) {
  std::vector<ZipMember> members;
  members.push_back({"[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>"});
  members.push_back({"xl/workbook.xml", "<?xml version=\"1.0\"?><workbook/>"});
  // An empty argument leaves the part out, so an archive with an empty styles or shared-string
  // part cannot be made here.
  if (!styles.empty()) members.push_back({"xl/styles.xml", std::string(styles)});
  if (!shared_strings.empty()) members.push_back({"xl/sharedStrings.xml", std::string(shared_strings)});
  members.push_back({"xl/worksheets/sheet1.xml", std::string(sheet)});
  return make_zip(members);
}

}  // namespace zuna::testkit
