#pragma once
// The field line format of the data text files (class list, phrase lists,
// subject descriptions, pupil records): lines of comma-separated fields
// ending in CR LF, numbers in decimal, texts between double quotes. A double
// quote typed by the teacher is stored as character 240.
//
// The reader works on the whole file held in memory and never reads past
// its end: a field that the end of the file cuts off is reported as such,
// and the caller treats the file as corrupted.

#include <cstddef>
#include <string>
#include <string_view>

namespace pel {

// Character 240, which stands for a double quote inside a stored text.
constexpr char kStoredQuote = '\xF0';

// Direction 0 turns each double quote into character 240 (before writing);
// direction 1 turns each character 240 back into a double quote (after
// reading).
void ConvertQuotes(std::string& text, int direction);

enum class FieldStatus {
  Ok,
  CutShort,   // the file ended before the field
  BadNumber,  // a number field holding something else, or out of the 16-bit range
  TooLong,    // a single field longer than any text of the program can be
};

class FieldReader {
 public:
  // The reader keeps a view of the bytes: they must outlive it.
  explicit FieldReader(std::string_view bytes) : bytes_(bytes) {}
  explicit FieldReader(std::string&&) = delete;

  // True when nothing but blanks, line ends and an end-of-file mark
  // (character 26) is left: the test made before each record.
  bool atEnd() const;

  // Reads one text field: a quoted text runs to the next double quote; an
  // unquoted one runs to the next comma or line end, without its trailing
  // blanks. The comma or line end after the field is consumed.
  FieldStatus readText(std::string& text);
  // Reads one number field (an empty field reads as 0).
  FieldStatus readNumber(int& number);

  size_t position() const { return pos_; }

  // No text in our files comes near this; a longer field means the file is
  // damaged (or is not one of ours).
  static constexpr size_t kLongestField = 32767;

 private:
  void skipBlanks();
  bool atData() const;  // something other than the end-of-file mark is left
  void consumeSeparator();
  std::string_view bytes_;
  size_t pos_ = 0;
};

// Builds a data text file line by line.
class FieldWriter {
 public:
  // Appends a field to the current line.
  FieldWriter& text(std::string_view value);
  FieldWriter& number(long value);
  // Ends the current line with CR LF.
  FieldWriter& endLine();
  const std::string& bytes() const { return out_; }

 private:
  void separate();
  std::string out_;
  bool lineStarted_ = false;
};

}  // namespace pel
