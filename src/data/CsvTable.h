#pragma once
// Tables of comma-separated values as other programs export them (a
// school's information system, a spreadsheet): a row per line, fields
// separated by commas, semicolons or tabs (whichever the first row uses
// most), a field in double quotes holding separators, line breaks and
// doubled quotes. Read with libcsv; each row keeps the number of the line
// it starts on, for the messages about it.

#include <string>
#include <string_view>
#include <vector>

namespace pel {

struct CsvRow {
  int line = 0;  // 1-based line of the file where the row starts
  std::vector<std::string> fields;
};

struct CsvTable {
  char separator = ',';
  std::vector<CsvRow> rows;  // rows of nothing but empty fields are left out
  std::string problem;       // why the text could not be read; empty when it could
};

// The separator the first row with something in it uses most: a comma, a
// semicolon or a tab, counted outside double quotes (a comma when none).
char CsvSeparatorOf(std::string_view text);

// Reads the whole text (any character set; the bytes of the fields are
// kept as they are).
CsvTable ReadCsvTable(std::string_view text);

}  // namespace pel
