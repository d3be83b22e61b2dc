// CSV text as spreadsheets and school systems write it: the cases of the
// common format (quoted separators, doubled quotes, line breaks in quotes,
// CRLF or LF, a last line without its end, empty fields) and the line
// each row starts on.

#include "data/CsvTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pel {
namespace {

using Fields = std::vector<std::string>;

TEST(CsvTable, TheCasesOfTheCommonFormat) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<Fields> rows;
  };
  // The text `""""` is an opening quote, a doubled quote and a closing quote, so it gives one
  // quote character. The row `,` and the row of two blanks hold no text and are dropped, but `,,x`
  // stays with its two empty fields because its third field has text.
  const std::vector<Case> cases = {
      {"plain, CRLF", "a,b,c\r\n1,2,3\r\n", {{"a", "b", "c"}, {"1", "2", "3"}}},
      {"LF and no end on the last line", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
      {"a separator in quotes", "\"Smith, Jr\",x\r\n", {{"Smith, Jr", "x"}}},
      {"doubled quotes", "\"O\"\"Brien\",\"\"\"\"\r\n", {{"O\"Brien", "\""}}},
      {"a line break in quotes", "\"two\r\nlines\",b\r\nc,d\r\n", {{"two\r\nlines", "b"}, {"c", "d"}}},
      {"empty fields kept", "a,,c\r\n,,x\r\n", {{"a", "", "c"}, {"", "", "x"}}},
      {"blank and empty rows left out", "a,b\r\n\r\n,\r\n  \r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
      {"semicolons", "Surname;Forename\r\n\"Bell; Jo\";Jo\r\n", {{"Surname", "Forename"}, {"Bell; Jo", "Jo"}}},
      {"tabs", "Surname\tForename\nBell\tJo\n", {{"Surname", "Forename"}, {"Bell", "Jo"}}},
  };
  for (const Case& c : cases) {
    const CsvTable table = ReadCsvTable(c.text);
    // The message is printed along with the case name, so a refused text shows its reason as well
    // as the differing rows. The comparison further down takes just the fields; starting lines are
    // tested separately below.
    EXPECT_TRUE(table.problem.empty()) << c.what << ": " << table.problem;
    std::vector<Fields> rows;
    for (const CsvRow& row : table.rows) rows.push_back(row.fields);
    EXPECT_EQ(rows, c.rows) << c.what;
  }
}

TEST(CsvTable, EachRowKnowsTheLineItStartsOn) {
  const CsvTable table = ReadCsvTable("\r\nh1,h2\r\n\"a\r\nb\r\n\r\nc\",x\r\n\r\ny,z\r\nlast,row");
  std::vector<int> lines;
  for (const CsvRow& row : table.rows) lines.push_back(row.line);
  EXPECT_EQ(lines, (std::vector<int>{2, 3, 8, 9}));
}

TEST(CsvTable, TheSeparatorTheFirstRowUsesMost) {
  struct Case {
    const char* text;
    char separator;
  };
  // Commas inside quotes do not count, so `"x,y,z";b;c` gives the semicolon. The first row with
  // content decides: after two blank lines `a;b` wins although the next row has three commas. With
  // no separator at all, as in `single`, the answer is a comma.
  for (const Case& c : std::vector<Case>{{"a,b,c", ','},
                                         {"a;b;c", ';'},
                                         {"\"x,y,z\";b;c", ';'},
                                         {"\n\na;b\nc,d,e,f", ';'},
                                         {"a\tb\tc", '\t'},
                                         {"single", ','}}) {
    EXPECT_EQ(CsvSeparatorOf(c.text), c.separator) << c.text;
  }
}

}  // namespace
}  // namespace pel
