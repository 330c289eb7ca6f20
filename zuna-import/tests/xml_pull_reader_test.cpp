/*
 * Tests the XML pull reader and its helpers for references and attributes. The events helper
 * drains a document into a list of short strings, one per event, so whole documents can be
 * compared at once and failure tests need to look at just the last entry. The reader hands out
 * references and attribute text undecoded; resolve_reference and find_attribute are tested
 * separately for turning them into characters and values.
 */
#include <gtest/gtest.h>

#include "xml_pull_reader.hpp"

namespace zuna::xml {
namespace {

// Start and Empty print the raw attribute text after the name, including its leading space, so the
// tests see it exactly as delivered.
std::string describe(const Event& e) {
  switch (e.kind) {
    case EventKind::Start: return "<" + std::string(e.name) + std::string(e.content) + ">";
    case EventKind::End: return "</" + std::string(e.name) + ">";
    case EventKind::Empty: return "<" + std::string(e.name) + std::string(e.content) + "/>";
    case EventKind::Text: return "T:" + std::string(e.content);
    case EventKind::CData: return "C:" + std::string(e.content);
    case EventKind::Comment: return "!--";
    case EventKind::Declaration: return "?xml";
    case EventKind::ProcessingInstruction: return "?" + std::string(e.name);
    case EventKind::DocType: return "DOCTYPE";
    case EventKind::Reference: return "&" + std::string(e.name) + ";";
    case EventKind::Eof: return "EOF";
    case EventKind::Error: return "ERROR";
  }
  return {};
}

std::vector<std::string> events(std::string_view doc) {
  PullReader reader(doc);
  std::vector<std::string> out;
  for (;;) {
    const Event e = reader.next();
    out.push_back(describe(e));
    // DocType ends the list like Eof and Error do, so back() is the reason for stopping and
    // nothing after a declaration is requested.
    if (e.kind == EventKind::Eof || e.kind == EventKind::Error || e.kind == EventKind::DocType) return out;
  }
}

using Events = std::vector<std::string>;

TEST(XmlPullReader, EventsOfWellFormedDocuments) {
  // The byte order mark yields no event, line ends stay as \r\n, and each reference splits the
  // text into an event of its own.
  EXPECT_EQ(events("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><a x='1'>t\r\n&amp;&#x130;<b/>"
                   "<![CDATA[<&>]]><!-- c --><?pi d?></a>"),
            (Events{"?xml", "<a x='1'>", "T:t\r\n", "&amp;", "&#x130;", "<b/>", "C:<&>", "!--", "?pi", "</a>",
                    "EOF"}));
  // Unclosed elements at the end are no error; an attribute value may hold ">".
  EXPECT_EQ(events("<x:row a=\"1>2\"><c>"), (Events{"<x:row a=\"1>2\">", "<c>", "EOF"}));
}

TEST(XmlPullReader, MalformedDocumentsEndInAnError) {
  // Covers stray, crossed and unterminated markup, and references with no name, a space or no
  // semicolon. An ELEMENT declaration is a plain error, unlike the DOCTYPE and ENTITY ones below.
  for (std::string_view doc : {"<a></b>", "</a>", "<a", "< a/>", "<a>&amp</a>", "<a>& b;</a>", "<!-- x",
                               "<![CDATA[x", "<?pi", "<!ELEMENT a>", "<a><b></a></b>", "<a>&;</a>"}) {
    EXPECT_EQ(events(doc).back(), "ERROR") << doc;
  }
}

TEST(XmlPullReader, OnlyUtf8IsRead) {
  using namespace std::string_view_literals;
  // UTF-16 is refused in both byte orders, with or without a byte order mark. The last two
  // documents are pure ASCII, so the declared encoding alone is enough to refuse them.
  for (std::string_view doc : {"\xFF\xFE<\0a\0/\0>\0"sv, "\xFE\xFF\0<\0a"sv, "<\0a\0/\0>\0"sv, "\0<\0a"sv,
                               "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>"sv,
                               "<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?><a/>"sv}) {
    EXPECT_EQ(events(doc).back(), "ERROR") << testing::PrintToString(doc);
  }
}

TEST(XmlPullReader, DocumentTypeAndEntityDeclarationsStopTheReader) {
  // ENTITY is reported as DocType even without a surrounding DOCTYPE, inside an element and in
  // mixed case.
  for (std::string_view doc : {"<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", "<!doctype a><a/>", "<a><!ENTITY e 'x'></a>",
                               "<a><!EnTiTy e 'x'></a>"}) {
    EXPECT_EQ(events(doc).back(), "DOCTYPE") << doc;
  }
}

TEST(XmlPullReader, ReferencesResolveToScalarValues) {
  struct Case {
    std::string_view body;
    std::optional<char32_t> cp;
  };
  // Names are case-sensitive and the hex marker must be a lower-case x. Zero, the surrogate 0xD800
  // and values above 0x10FFFF give nothing, and neither does the twenty-digit number, which would
  // overflow 64 bits.
  const Case cases[] = {
      {"amp", U'&'},   {"lt", U'<'},        {"gt", U'>'},      {"quot", U'"'},     {"apos", U'\''},
      {"#304", U'İ'},  {"#x130", U'İ'},     {"#X130", {}},     {"#x10FFFF", U'\U0010FFFF'},
      {"#x110000", {}}, {"#0", {}},         {"#xD800", {}},    {"#", {}},          {"#x", {}},
      {"#12a", {}},    {"nbsp", {}},        {"AMP", {}},       {"#99999999999999999999", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(resolve_reference(c.body), c.cp) << c.body;
}

TEST(XmlPullReader, AttributesAreReadInOrderWithChecks) {
  // Declared outside the lambda because decoded text, such as "a&b" from "a&amp;b", needs storage
  // that outlives the call returning a view.
  std::string scratch;
  auto find = [&](std::string_view attributes, std::string_view name) { return find_attribute(attributes, name, scratch); };
  // There are three outcomes: an error, a success holding nothing when the attribute is absent,
  // and a success holding the value.
  EXPECT_EQ(find(" r=\"A1\" t='s'", "t").value(), std::optional<std::string_view>("s"));
  EXPECT_EQ(find(" r=\"A1\"", "s").value(), std::nullopt);
  EXPECT_EQ(find(" v=\"a&amp;b&#x130;\"", "v").value(), std::optional<std::string_view>("a&bİ"));
  EXPECT_EQ(find(" r = \"A1\" ", "r").value(), std::optional<std::string_view>("A1"));
  // A fault met before the wanted attribute counts; one after it does not.
  EXPECT_FALSE(find(" r=\"A1\" r=\"B1\" s=\"1\"", "s").has_value());
  // The walk ends once s is found, so the repeated bare r behind it goes unseen.
  EXPECT_EQ(find(" s=\"1\" r r", "s").value(), std::optional<std::string_view>("1"));
  for (std::string_view bad : {" r", " r=A1", " r=\"A1", " =\"x\"", " r=\"1\"s=\"2\"", " s=\"&bogus;\"", " s=\"&amp\""}) {
    EXPECT_FALSE(find(bad, "s").has_value()) << bad;
  }
  // Several names in one walk: a fault counts only before the last found.
  const std::string_view names[] = {"r", "t", "s"};
  // Results line up with names, not with the order in the text. Each name has its own scratch
  // string, so decoding one value cannot overwrite another.
  std::optional<std::string_view> values[3];
  std::string scratches[3];
  EXPECT_TRUE(find_attributes(" s=\"2\" r=\"A&amp;1\" t=\"n\" r x", names, values, scratches).has_value());
  EXPECT_EQ(values[0], std::optional<std::string_view>("A&1"));
  EXPECT_EQ(values[2], std::optional<std::string_view>("2"));
  EXPECT_FALSE(find_attributes(" s=\"2\" r=\"A1\" r=\"B1\" t=\"n\"", names, values, scratches).has_value());
  // Since t is missing, the walk runs to the end and meets the bare x.
  EXPECT_FALSE(find_attributes(" s=\"2\" r=\"A1\" x", names, values, scratches).has_value());
  // Many attributes: repeats are still found.
  std::string many;
  // Builds a0 to a39, all distinct, so the first search passes; adding a33 again must be noticed
  // among forty names.
  for (int i = 0; i < 40; ++i) many += " a" + std::to_string(i) + "=\"\"";
  EXPECT_EQ(find(many, "s").value(), std::nullopt);
  EXPECT_FALSE(find(many + " a33=\"\"", "s").has_value());
}

}  // namespace
}  // namespace zuna::xml
