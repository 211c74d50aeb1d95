// The body scanner on its own: which bodies it lets through and which it
// refuses (and why), whole and cut into pieces at every point, since the
// network hands a body over in pieces of any size.
#include "repository/service/XmlBodyScanner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using VTX_120::XmlBodyScanner;
using VTX_120::XmlLimits;
using Limit = XmlBodyScanner::Limit;

// Limits small enough that the short bodies below cross them: 16 bytes of text, 3 levels of
// nesting and 2 attributes, while none of the table's bodies comes near the 4096-byte envelope.
// The refusal texts in kCases quote 16 and 3, so changing these numbers means changing those
// expected strings too.
XmlLimits smallLimits() {
  XmlLimits limits;
  limits.maxEnvelopeBytes = 4096;
  limits.maxTextBytes = 16;
  limits.maxDepth = 3;
  limits.maxAttributes = 2;
  return limits;
}

// What one scan ends with. The refusal text and the broken limit are read from the scanner even
// when every piece was accepted.
struct Verdict {
  bool accepted;
  std::string refusal;
  Limit limit;
};

// Feeds body in pieces: cut at `first`, then the rest in pieces of `step`.
Verdict scan(const std::string& body, std::size_t first, std::size_t step,
             XmlBodyScanner::Framing framing = XmlBodyScanner::Framing::Xml) {
  // A fresh scanner for each scan, named "request", which is the noun the expected refusal texts
  // in kCases use.
  XmlBodyScanner scanner(smallLimits(), framing, "request");
  bool accepted = scanner.feed(body.data(), std::min(first, body.size()));
  // The first piece is min(first, size), so first may be 0 (an empty feed) or the whole body. For
  // example, a 10-byte body with first 4 and step 3 is fed as [0,4), [4,7) and [7,10). The loop
  // stops at the first refusal, so later pieces are never fed.
  for (std::size_t at = first; accepted && at < body.size(); at += step)
    accepted = scanner.feed(body.data() + at, std::min(step, body.size() - at));
  return {accepted, scanner.refusal(), scanner.brokenLimit()};
}

// Shared expected text for the UTF-8 cases; "request" matches the scanner's name in scan().
const std::string kNotUtf8 = "the request is not valid UTF-8";

// One row of the table. An empty refusal means any non-empty text will do. The limit is compared
// only when the body is refused.
struct Case {
  const char* label;
  std::string body;
  bool accepted;
  std::string refusal;  // empty: any
  Limit limit;
};

// Rows around each limit come in pairs. For example, 16 digits of text pass and 17 are refused
// with Limit::Text, and a, b, c, d opens four levels against a limit of 3. Rows broken by a
// character rule, such as NUL, controls, bad references or bad UTF-8, expect Limit::None, which
// keeps them apart from rows that break a size limit.
const Case kCases[] = {
    {"plain elements and text", "<a x=\"1\" y='2'><b>1234567890123456</b></a>", true, "", Limit::None},
    {"self-closed elements do not nest", "<a><b/><b/><b/><b><c/></b></a>", true, "", Limit::None},
    {"end tags give depth back", "<a><b><c></c></b><b><c></c></b></a>", true, "", Limit::None},
    {"text at the limit", "<a>1234567890123456</a>", true, "", Limit::None},
    {"text over the limit", "<a>12345678901234567</a>", false,
     "a text value of the request is longer than 16 bytes", Limit::Text},
    {"text limit counts per value", "<a>1234567890123456<b/>1234567890123456</a>", true, "", Limit::None},
    {"attribute value over the limit", "<a x=\"12345678901234567\"/>", false, "", Limit::Text},
    {"other quote inside a value", "<a x=\"'1'2'\"/>", true, "", Limit::None},
    {"'<' inside a value counts as text", "<a x='<<<<<<<<<<<<<<<<<'/>", false, "", Limit::Text},
    {"too deep", "<a><b><c><d/></c></b></a>", false, "the request nests elements deeper than 3 levels",
     Limit::Depth},
    {"too many attributes", "<a x='1' y='2' z='3'/>", false, "", Limit::Attributes},
    {"'=' inside a value is no attribute", "<a x='===' y='=='/>", true, "", Limit::None},
    {"namespace declarations count", "<a xmlns='u' xmlns:p='v' p:q='w'/>", false, "", Limit::Attributes},
    {"slash before '>' with spaces closes", "<a><b><c / ><c/ ></b></a>", true, "", Limit::None},
    {"slash in a value does not close", "<a><b><c x='/'></c></b></a>", true, "", Limit::None},
    {"NUL raw", std::string("<a>x\0y</a>", 9), false,
     "the request holds the character U+0000, which XML 1.0 cannot carry", Limit::None},
    {"control character in a tag", "<a\x01/>", false, "", Limit::None},
    {"tab, line feed and carriage return", "<a\tx='1'\r\n>\t\r\n</a>", true, "", Limit::None},
    {"DEL is an XML character", "<a>\x7f</a>", true, "", Limit::None},
    {"reference to NUL", "<a>&#0;</a>", false,
     "the request holds a reference to the character U+0000, which XML 1.0 cannot carry", Limit::None},
    {"hex reference to a control", "<a x='&#x1F;'/>", false, "", Limit::None},
    {"hex reference to U+FFFE", "<a>&#xFFFE;</a>", false, "", Limit::None},
    {"huge reference", "<a>&#99999999999;</a>", false, "", Limit::None},
    {"good references", "<a>&#65;&#x42;&amp;</a>", true, "", Limit::None},
    {"reference cut by '&' is no reference", "<a>&#0&amp;</a>", true, "", Limit::None},
    {"'&#x;' is no reference", "<a>&#x;</a>", true, "", Limit::None},
    {"two-byte UTF-8", "<a>\xc3\xa9</a>", true, "", Limit::None},
    {"four-byte UTF-8", "<a>\xf0\x9f\x98\x80</a>", true, "", Limit::None},
    {"overlong UTF-8", "<a>\xc0\xaf</a>", false, kNotUtf8, Limit::None},
    {"surrogate in UTF-8", "<a>\xed\xa0\x80</a>", false, kNotUtf8, Limit::None},
    {"lone continuation byte", "<a>\x80</a>", false, kNotUtf8, Limit::None},
    {"truncated sequence before ASCII", "<a>\xc3x</a>", false, kNotUtf8, Limit::None},
    {"U+FFFF in UTF-8", "<a>\xef\xbf\xbf</a>", false, "", Limit::None},
    {"UTF-8 in a tag name", "<\xc3\xa9/>", true, "", Limit::None},
    {"comment with markup", "<a><!-- <b><c><d><e> --></a>", true, "", Limit::None},
    {"comment ending in three dashes", "<a><!-- x ---><b/></a>", true, "", Limit::None},
    {"CDATA counts as text", "<a><![CDATA[12345678901]]></a>", false, "", Limit::Text},
    {"CDATA with markup", "<a><![CDATA[<b>]]]></a>", true, "", Limit::None},
    {"processing instruction", "<?xml version='1.0'?><a/>", true, "", Limit::None},
    {"NUL in a comment", std::string("<a><!--\0--></a>", 15), false, "", Limit::None},
};

// The whole-body scan is the reference verdict, and it is checked against the table. Every cut
// point from 0 to size, with steps 1, 2, 3 and size+1, must then give the same acceptance and the
// same refusal text. So the scanner has to carry half-read tags, references, comments and UTF-8
// sequences across feed calls.
TEST(XmlBodyScanner, VerdictDoesNotDependOnWhereTheBodyIsCut) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    // With first equal to size, the whole body goes in one feed and the step never applies.
    const Verdict whole = scan(c.body, c.body.size(), 1);
    EXPECT_EQ(whole.accepted, c.accepted);
    if (!c.accepted) {
      EXPECT_FALSE(whole.refusal.empty());
      if (!c.refusal.empty()) {
        EXPECT_EQ(whole.refusal, c.refusal);
      }
      EXPECT_EQ(whole.limit, c.limit);
    }
    for (std::size_t first = 0; first <= c.body.size(); ++first) {
      // A step of size+1 puts everything after the cut into one piece, so each cut point also gets
      // a two-piece scan.
      for (std::size_t step : {std::size_t(1), std::size_t(2), std::size_t(3), c.body.size() + 1}) {
        const Verdict pieces = scan(c.body, first, step);
        EXPECT_EQ(pieces.accepted, whole.accepted) << "cut at " << first << ", then every " << step;
        EXPECT_EQ(pieces.refusal, whole.refusal) << "cut at " << first << ", then every " << step;
      }
    }
  }
}

// After a refusal, every later feed returns false, even for a piece that would pass on its own,
// and the first refusal text is kept. "answer" in the text comes from the constructor's third
// argument.
TEST(XmlBodyScanner, RefusedStaysRefused) {
  XmlBodyScanner scanner(smallLimits(), XmlBodyScanner::Framing::Xml, "answer");
  EXPECT_FALSE(scanner.feed("<a>\x80", 4));
  EXPECT_FALSE(scanner.feed("</a>", 4));
  EXPECT_EQ(scanner.refusal(), "the answer is not valid UTF-8");
}

// The envelope limit counts bytes across all feeds. 3 + 4 = 7 bytes pass, then the 4-byte end tag
// brings the total to 11, which is over 10, so the third feed fails although each piece is small.
TEST(XmlBodyScanner, EnvelopeLimitCountsEveryPiece) {
  XmlLimits limits = smallLimits();
  limits.maxEnvelopeBytes = 10;
  XmlBodyScanner scanner(limits, XmlBodyScanner::Framing::Xml, "request");
  EXPECT_TRUE(scanner.feed("<a>", 3));
  EXPECT_TRUE(scanner.feed("1234", 4));
  EXPECT_FALSE(scanner.feed("</a>", 4));
  EXPECT_EQ(scanner.brokenLimit(), Limit::Envelope);
}

// A DIME message: the envelope record is checked, the attachment after it
// is binary and passes whatever it holds.
std::string dimeRecord(unsigned char flags, const std::string& type, const std::string& data) {
  // Pads a string with NUL bytes up to a multiple of 4: "bin" (3 bytes) becomes 4, "<a>ok</a>" (9)
  // becomes 12, and "soap" stays 4.
  auto padded = [](std::string s) {
    s.resize((s.size() + 3) & ~std::size_t(3), '\0');
    return s;
  };
  // A 12-byte header: flags in byte 0, the type length big-endian in bytes 6 and 7, and the data
  // length big-endian in bytes 8 to 11. The padded type and padded data follow it.
  std::string header(12, '\0');
  header[0] = static_cast<char>(flags);
  header[1] = 0x10;
  header[6] = static_cast<char>(type.size() >> 8);
  header[7] = static_cast<char>(type.size());
  header[8] = static_cast<char>(data.size() >> 24);
  header[9] = static_cast<char>(data.size() >> 16);
  header[10] = static_cast<char>(data.size() >> 8);
  header[11] = static_cast<char>(data.size());
  return header + padded(type) + padded(data);
}

// Each body is cut at every point and then fed in pieces of 5. The binary attachment holds a NUL,
// non-UTF-8 bytes, a run of '<' and a NUL reference, which Xml framing would refuse, so the first
// case passes only if the attachment's bytes go unchecked. The chunked case carries "&#0;" in its
// second record and expects a refusal, so that record's text must be checked as part of the
// envelope.
TEST(XmlBodyScanner, DimeChecksTheEnvelopeRecordsOnly) {
  const std::string binary("\0\x01\x80\xff<<<<&#0;", 12);
  const struct {
    const char* label;
    std::string body;
    bool accepted;
  } cases[] = {
      {"envelope then binary attachment",
       dimeRecord(0x0C, "soap", "<a>ok</a>") + dimeRecord(0x0A, "bin", binary), true},
      {"bad envelope", dimeRecord(0x0C, "soap", "<a>\x80</a>") + dimeRecord(0x0A, "bin", "x"), false},
      {"envelope chunked over two records",
       dimeRecord(0x0D, "soap", "<a><b>") + dimeRecord(0x08, "", "</b>&#0;</a>") +
           dimeRecord(0x0A, "bin", binary),
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    for (std::size_t first = 0; first <= c.body.size(); ++first) {
      const Verdict pieces = scan(c.body, first, 5, XmlBodyScanner::Framing::Dime);
      EXPECT_EQ(pieces.accepted, c.accepted) << "cut at " << first;
    }
  }
}

}  // namespace
