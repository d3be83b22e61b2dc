#include "data/CsvTable.h"

#include <csv.h>

#include <algorithm>

namespace pel {

namespace {

bool BlankLine(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

// What libcsv hands back while a text is read.
struct Reading {
  CsvTable* table = nullptr;
  std::vector<std::string> fields;
  int rowStart = 0;  // the line of the row being read; 0 until one starts
};

void TakeField(void* field, size_t length, void* data) {
  auto* r = static_cast<Reading*>(data);
  r->fields.emplace_back(field ? static_cast<const char*>(field) : "", field ? length : 0);
}

void TakeRow(int, void* data) {
  auto* r = static_cast<Reading*>(data);
  const bool empty = std::all_of(r->fields.begin(), r->fields.end(), [](const std::string& f) { return f.empty(); });
  if (!empty) r->table->rows.push_back(CsvRow{r->rowStart, std::move(r->fields)});
  r->fields.clear();
  r->rowStart = 0;
}

// The parser, freed however the reading ends.
class Parser {
 public:
  Parser() { ok_ = csv_init(&parser_, 0) == 0; }
  ~Parser() {
    if (ok_) csv_free(&parser_);
  }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;
  bool ok() const { return ok_; }
  csv_parser* get() { return &parser_; }

 private:
  csv_parser parser_{};
  bool ok_ = false;
};

}  // namespace

char CsvSeparatorOf(std::string_view text) {
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    if (!BlankLine(text.substr(at, end - at))) break;
    at = end + 1;
  }
  int commas = 0;
  int semicolons = 0;
  int tabs = 0;
  bool quoted = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n') break;
    commas += c == ',';
    semicolons += c == ';';
    tabs += c == '\t';
  }
  if (semicolons > commas && semicolons >= tabs) return ';';
  if (tabs > commas && tabs > semicolons) return '\t';
  return ',';
}

CsvTable ReadCsvTable(std::string_view text) {
  CsvTable table;
  table.separator = CsvSeparatorOf(text);
  Parser parser;
  if (!parser.ok()) {
    table.problem = "there is not enough memory to read it";
    return table;
  }
  csv_set_delim(parser.get(), static_cast<unsigned char>(table.separator));
  Reading reading;
  reading.table = &table;
  // Line by line, so that each row knows the line it starts on: the first
  // line with something in it since the last row ended (a line break
  // inside quotes cannot come before that line).
  int line = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    end = end == std::string_view::npos ? text.size() : end + 1;
    const std::string_view part = text.substr(at, end - at);
    ++line;
    if (reading.rowStart == 0 && !BlankLine(part.substr(0, part.find('\n')))) reading.rowStart = line;
    if (csv_parse(parser.get(), part.data(), part.size(), TakeField, TakeRow, &reading) != part.size()) {
      table.problem = "line " + std::to_string(line) + ": " + csv_strerror(csv_error(parser.get()));
      return table;
    }
    at = end;
  }
  csv_fini(parser.get(), TakeField, TakeRow, &reading);
  return table;
}

}  // namespace pel
