/*
 * Checks the reading and writing of field lines: comma-separated numbers and quoted texts, with a
 * line end parting fields just as a comma does. The reader tests are tables of byte strings. Check
 * runs a FieldReader over one case, compares status and value field by field, and then asks
 * whether the reader is at the end. One table holds well-formed input, the other damaged input,
 * where the status must name the damage. FieldWriter is tested by the exact bytes it gives, and
 * ConvertQuotes by turning the same text one way and then back.
 */
#include "data/FieldLines.h"

#include <gtest/gtest.h>

#include <vector>

namespace pel {
namespace {

TEST(ConvertQuotes, BothDirections) {
  // The text already holds an \xF0 before the first conversion. Direction 1 turns that one into a
  // quote as well, so going there and back does not restore a text that held the byte from the
  // start.
  std::string text = "say \"hi\" \xF0";
  ConvertQuotes(text, 0);
  EXPECT_EQ(text, "say \xF0hi\xF0 \xF0");
  ConvertQuotes(text, 1);
  EXPECT_EQ(text, "say \"hi\" \"");
}

// A read is a text (expected text) or a number (expected number); each
// case reads its fields in turn and then tests for the end.
struct Read {
  bool number;
  FieldStatus status;
  std::string text;
  int value = 0;
};
Read Text(std::string t, FieldStatus s = FieldStatus::Ok) { return {false, s, std::move(t)}; }
// A number that cannot be read is expected to come back as 0, so the damage cases pass 0 together
// with BadNumber.
Read Number(int n, FieldStatus s = FieldStatus::Ok) { return {true, s, {}, n}; }

struct ReaderCase {
  const char* name;
  std::string bytes;
  std::vector<Read> reads;
  bool atEndAfter;
};

void Check(const ReaderCase& c) {
  SCOPED_TRACE(c.name);
  FieldReader in(c.bytes);
  for (const Read& r : c.reads) {
    if (r.number) {
      // The start value -1 (and "stale" for texts) differs from what a failed or empty field must
      // give. A reader that left its output untouched would fail the comparison.
      int n = -1;
      EXPECT_EQ(in.readNumber(n), r.status);
      EXPECT_EQ(n, r.value);
    } else {
      std::string t = "stale";
      EXPECT_EQ(in.readText(t), r.status);
      EXPECT_EQ(t, r.text);
    }
  }
  EXPECT_EQ(in.atEnd(), c.atEndAfter);
}

TEST(FieldReader, ReadsFieldsAsWritten) {
  // The last member of a case tells whether the reader is at its end afterwards. Blank lines and
  // the \x1A mark after the last field count as the end, while a further line with a field does
  // not.
  const ReaderCase cases[] = {
      {"quoted texts and numbers", "12,0,\"Year 3\"\r\n", {Number(12), Number(0), Text("Year 3")}, true},
      {"comma inside quotes", "\"a, b\",\"c\"\r\n", {Text("a, b"), Text("c")}, true},
      {"line end separates like a comma", "1\r\n\"x\"\r\n", {Number(1), Text("x")}, true},
      {"blanks before fields skipped", "  7 ,   \"t\"\r\n", {Number(7), Text("t")}, true},
      {"unquoted text loses trailing blanks", "abc  ,def\r\n", {Text("abc"), Text("def")}, true},
      {"bare LF line ends", "\"a\"\n\"b\"\n", {Text("a"), Text("b")}, true},
      {"no line end at the very end", "\"a\"", {Text("a")}, true},
      {"empty quoted text", "\"\"\r\n\"x\"\r\n", {Text(""), Text("x")}, true},
      {"empty number reads 0", ",5\r\n", {Number(0), Number(5)}, true},
      {"negative and signed numbers", "-32768,+32767\r\n", {Number(-32768), Number(32767)}, true},
      {"junk after the closing quote ignored", "\"a\"xyz,\"b\"\r\n", {Text("a"), Text("b")}, true},
      {"trailing blank lines and end-of-file mark", "\"a\"\r\n\r\n  \r\n\x1A", {Text("a")}, true},
      {"more lines left", "\"a\"\r\n\"b\"\r\n", {Text("a")}, false},
      {"code page 437 bytes kept", "\"\x82\xF0\x9F\"\r\n", {Text("\x82\xF0\x9F")}, true},
  };
  for (const ReaderCase& c : cases) Check(c);
}

TEST(FieldReader, DamageIsReportedNeverReadPast) {
  // A comma promises another field, so `3,` is cut short where a plain end after the 3 would be
  // fine. 32768 is one above the largest number accepted. A bad number is still consumed, which is
  // why the reader stands at the end afterwards; after a quote that is not closed it does not.
  const ReaderCase cases[] = {
      {"field after the end", "\"a\"\r\n", {Text("a"), Text("", FieldStatus::CutShort)}, true},
      {"line stopping after a comma", "3,", {Number(3), Text("", FieldStatus::CutShort)}, true},
      {"quote never closed", "\"abc\r\n", {Text("", FieldStatus::CutShort)}, false},
      {"field after the end-of-file mark", "\x1A\"a\"", {Text("", FieldStatus::CutShort)}, true},
      {"not a number", "abc\r\n", {Number(0, FieldStatus::BadNumber)}, true},
      {"number with junk", "12x\r\n", {Number(0, FieldStatus::BadNumber)}, true},
      {"number beyond 16 bits", "32768\r\n", {Number(0, FieldStatus::BadNumber)}, true},
      {"huge number", "99999999999999999999\r\n", {Number(0, FieldStatus::BadNumber)}, true},
      {"quoted number", "\"12\"\r\n", {Number(12)}, true},
  };
  for (const ReaderCase& c : cases) Check(c);
}

TEST(FieldReader, OverlongFieldIsDamage) {
  // One character over the limit is the shortest text that must be refused, once in quotes and
  // once bare.
  const std::string longText(FieldReader::kLongestField + 1, 'x');
  std::string t;
  const std::string quotedBytes = "\"" + longText + "\"\r\n";
  FieldReader quoted(quotedBytes);
  EXPECT_EQ(quoted.readText(t), FieldStatus::TooLong);
  const std::string bareBytes = longText + "\r\n";
  FieldReader bare(bareBytes);
  EXPECT_EQ(bare.readText(t), FieldStatus::TooLong);
}

TEST(FieldWriter, WritesFieldLines) {
  FieldWriter out;
  // The literal is split after \xF0 because a hex escape takes in as many hex digits as follow,
  // and `b` is one. The expected bytes show that a comma goes between fields of one line and that
  // endLine starts the next line without one.
  out.number(12).number(-3).text("Year 3").endLine().text("").endLine().text("a\xF0" "b").endLine();
  EXPECT_EQ(out.bytes(), "12,-3,\"Year 3\"\r\n\"\"\r\n\"a\xF0" "b\"\r\n");
}

}  // namespace
}  // namespace pel
