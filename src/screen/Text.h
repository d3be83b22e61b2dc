#pragma once
// Small operations on the program's texts (code page 437 bytes): raising
// letters means the 26 letters a-z raised to A-Z and nothing else, and
// blanks are the blank character only.

#include <string>
#include <string_view>

namespace pel {

inline char RaiseLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string RaiseLetters(std::string_view text) {
  std::string raised(text);
  for (char& c : raised) c = RaiseLetter(c);
  return raised;
}

inline char LowerLetter(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string LowerLetters(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = LowerLetter(c);
  return lowered;
}

// The text without its trailing blanks.
inline std::string TrimTrailingBlanks(std::string_view text) {
  const size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

// The text without its leading blanks.
inline std::string TrimLeadingBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

// The text without leading and trailing blanks.
inline std::string TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// The capitals a pupil's name is shown in in screen titles: a-z raised,
// and the accented small letters of the character set raised to their
// capital where it has one, otherwise to the plain capital ("zoë" gives
// "ZOE", "jürgen" gives "JÜRGEN").
std::string TitleUpperCase(std::string_view text);

}  // namespace pel
