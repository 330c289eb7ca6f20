/*
 * Holds the wording that the readers and the row mapping put into errors and warnings. Some
 * entries are complete messages, while others are pieces joined around a name, a list or a number,
 * so their spaces and punctuation matter. A change to one piece has to be checked against its
 * neighbours.
 */
#pragma once
// The readers' fixed Turkish texts and limit names.

#include <string_view>

namespace zuna::import_text {

// The names in this group are handed to limit_error together with the limit and the count found,
// so they name what is counted and carry no numbers.
inline constexpr std::string_view kCsvInputBytes = "csv girdi baytı";
inline constexpr std::string_view kCsvRows = "csv satırı";
inline constexpr std::string_view kCsvFieldsPerRow = "csv satır başına alan";
inline constexpr std::string_view kCsvFieldBytes = "csv alan baytı";
inline constexpr std::string_view kCsvTotalChars = "csv toplam karakter";
inline constexpr std::string_view kCsvFieldNotUtf8 = "CSV alanı UTF-8 değil";
// Added as a warning, not an error: the import goes on with the decoded text.
inline constexpr std::string_view kCsvWindows1254 =
    "Dosya Windows-1254 (Türkçe ANSI) olarak okundu; Türkçe harfleri önizlemede kontrol edin.";

inline constexpr std::string_view kXlsxInputBytes = "xlsx girdi baytı";
inline constexpr std::string_view kXlsxUnzippedBytes = "xlsx açılan bayt";
inline constexpr std::string_view kXlsxSharedStringCount = "xlsx sharedStrings sayısı";
inline constexpr std::string_view kXlsxStyleCount = "xlsx stil sayısı";
inline constexpr std::string_view kXlsxRows = "xlsx satırı";
inline constexpr std::string_view kXlsxCellsPerRow = "xlsx satır başına hücre";
inline constexpr std::string_view kXlsxFieldChars = "xlsx alan karakteri";
inline constexpr std::string_view kXlsxTotalChars = "xlsx toplam karakter";
inline constexpr std::string_view kXlsxCellStore = "xlsx hücre saklama";
inline constexpr std::string_view kXlsxFieldBytes = "xlsx alan baytı";

inline constexpr std::string_view kXlsxUnreadable =
    "XLSX dosyası okunamadı (bozuk ya da desteklenmeyen biçim) — Excel'de yeniden kaydedip deneyin.";
// Put around the entry's name.
inline constexpr std::string_view kXlsxDeclarationBefore = "XLSX ";
inline constexpr std::string_view kXlsxDeclarationAfter = ": DOCTYPE/entity reddedildi";
inline constexpr std::string_view kXlsxTextNotUtf8 = "XLSX metni geçersiz UTF-8";
inline constexpr std::string_view kXlsxCdataNotUtf8 = "XLSX CDATA geçersiz UTF-8";
inline constexpr std::string_view kXlsxReadPrefix = "XLSX okuma: ";

// The missing field names, joined with commas, go between these two pieces.
inline constexpr std::string_view kMissingFieldsBefore = "Başlıkta bulunamayan alanlar: ";
inline constexpr std::string_view kMissingFieldsAfter = " — bu alanlar boş bırakıldı";
inline constexpr std::string_view kIgnoredColumns = "Tanınmayan sütunlar yok sayıldı: ";
// The order named here must match the Field enum in the row mapping, which reads the columns in
// that order.
inline constexpr std::string_view kPositional =
    "Başlık tanınmadı, sütunlar sırayla (ad, VKN, kullanıcı, şifre, not) alındı";
// A row warning is this prefix, the row number, a middle piece, the row's width and a closing
// piece: "Satır 3: 5 kolondan az (4) — atlandı". The 5 is written into the texts, so it has to
// change along with the field count.
inline constexpr std::string_view kRowPrefix = "Satır ";
inline constexpr std::string_view kTooFewColumns = ": 5 kolondan az (";
inline constexpr std::string_view kTooFewColumnsAfter = ") — atlandı";
inline constexpr std::string_view kTooManyColumns = ": 5'ten fazla kolon (";
inline constexpr std::string_view kTooManyColumnsAfter = ") — ilk 5 alındı";
// Starts with a space because the number of changed rows is put directly before it.
inline constexpr std::string_view kNineDigitAfter = " satırda VKN 9 haneliydi, başına 0 eklendi";

}  // namespace zuna::import_text
