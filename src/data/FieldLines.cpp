/*
 * Walks a byte view field by field and builds the same format by appending to one string. Reading
 * numbers goes through reading text, which skips blanks, takes a field and consumes its separator,
 * so successive calls continue where the last stopped. A comma and a line end separate fields
 * alike, so callers must know how many fields a record has.
 */
#include "data/FieldLines.h"

#include <charconv>

namespace pel {

void ConvertQuotes(std::string& text, int direction) {
  const char from = direction == 0 ? '"' : kStoredQuote;
  const char to = direction == 0 ? kStoredQuote : '"';
  for (char& c : text) {
    if (c == from) c = to;
  }
}

namespace {

constexpr char kEndOfFileMark = '\x1A';

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

// Looks ahead without moving the position; a comma counts as data.
bool FieldReader::atEnd() const {
  for (size_t i = pos_; i < bytes_.size(); ++i) {
    const char c = bytes_[i];
    if (c == kEndOfFileMark) return true;  // DOS editors end text files with it
    if (!IsBlank(c) && !IsLineEnd(c)) return false;
  }
  return true;
}

bool FieldReader::atData() const { return pos_ < bytes_.size() && bytes_[pos_] != kEndOfFileMark; }

void FieldReader::skipBlanks() {
  while (pos_ < bytes_.size() && IsBlank(bytes_[pos_])) ++pos_;
}

// Takes one separator at most, with CR LF as one, so empty fields survive: "1,,2" reads as the
// numbers 1, 0, 2.
void FieldReader::consumeSeparator() {
  if (pos_ >= bytes_.size()) return;
  if (bytes_[pos_] == ',') {
    ++pos_;
  } else if (bytes_[pos_] == '\r') {
    ++pos_;
    if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
  } else if (bytes_[pos_] == '\n') {
    ++pos_;
  }
}

FieldStatus FieldReader::readText(std::string& text) {
  text.clear();
  skipBlanks();
  // After "5," the next field is cut short if the bytes end there, but empty and Ok if a line end
  // follows.
  if (!atData()) return FieldStatus::CutShort;
  if (bytes_[pos_] == '"') {
    // The search passes over commas and line ends, so a quoted text may contain both.
    const size_t close = bytes_.find('"', pos_ + 1);
    if (close == std::string_view::npos) return FieldStatus::CutShort;
    if (close - pos_ - 1 > kLongestField) return FieldStatus::TooLong;
    text.assign(bytes_.substr(pos_ + 1, close - pos_ - 1));
    pos_ = close + 1;
    // Anything between the closing quote and the separator is ignored.
    while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !IsLineEnd(bytes_[pos_])) ++pos_;
  } else {
    const size_t start = pos_;
    while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !IsLineEnd(bytes_[pos_]) &&
           bytes_[pos_] != kEndOfFileMark) {
      ++pos_;
    }
    size_t end = pos_;
    while (end > start && IsBlank(bytes_[end - 1])) --end;
    if (end - start > kLongestField) return FieldStatus::TooLong;
    text.assign(bytes_.substr(start, end - start));
  }
  consumeSeparator();
  return FieldStatus::Ok;
}

FieldStatus FieldReader::readNumber(int& number) {
  number = 0;
  std::string token;
  const FieldStatus status = readText(token);
  if (status != FieldStatus::Ok) return status;
  if (token.empty()) return FieldStatus::Ok;
  const char* first = token.data();
  const char* last = token.data() + token.size();
  // std::from_chars accepts a minus sign but no plus.
  if (*first == '+') ++first;
  long value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  // Requiring the whole token to be used rejects "12a"; number stays 0, though the position is
  // already past the field.
  if (error != std::errc{} || end != last || value < -32768 || value > 32767) return FieldStatus::BadNumber;
  number = static_cast<int>(value);
  return FieldStatus::Ok;
}

void FieldWriter::separate() {
  if (lineStarted_) out_ += ',';
  lineStarted_ = true;
}

// The value goes out unescaped, so double quotes in it must be converted beforehand or they end
// the field early on reading.
FieldWriter& FieldWriter::text(std::string_view value) {
  separate();
  out_ += '"';
  out_ += value;
  out_ += '"';
  return *this;
}

FieldWriter& FieldWriter::number(long value) {
  separate();
  out_ += std::to_string(value);
  return *this;
}

FieldWriter& FieldWriter::endLine() {
  out_ += "\r\n";
  lineStarted_ = false;
  return *this;
}

}  // namespace pel
