#pragma once
// Small workbooks as XML text, for building XLSX fixtures from bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zuna::testkit {

// A worksheet part around the given <row> elements.
std::string worksheet_xml(std::string_view rows);
// A shared-string part with one plain <si> per text (texts already escaped).
std::string shared_strings_xml(const std::vector<std::string>& texts);
// A styles part with the given custom formats (id, code) and one cellXfs
// style per listed number-format id.
std::string styles_xml(const std::vector<std::pair<std::uint32_t, std::string>>& formats,
                       const std::vector<std::uint32_t>& cell_format_ids);
// A row of inline-string cells in columns A, B, C and so on.
std::string inline_row(const std::vector<std::string>& texts);
// The column letters of an index counted from 0.
std::string column_name(std::uint32_t index);

// A workbook of one worksheet (sheet1.xml) and, when given, shared strings
// and styles.
std::vector<std::uint8_t> make_workbook(std::string_view sheet, std::string_view shared_strings = {},
                                        std::string_view styles = {});

}  // namespace zuna::testkit
