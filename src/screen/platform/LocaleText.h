#pragma once
// The lines the program writes to standard output and standard error
// outside the screen (`--help`, the closing lines after the screen, the
// commands' progress and reports) are made as UTF-8. Where the locale's
// character set is another (the C locale's ASCII, a Latin-1 locale), they
// are written in that set: each character the set has as it is, the rest
// through iconv's transliteration (é as e in ASCII, “ as ", £ as GBP),
// and what even that cannot give as "?".

#include <iconv.h>
#include <locale.h>

#include <map>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "screen/platform/TransliterationLocales.h"

namespace pel {

// UTF-8 text into one character set (iconv's names, as nl_langinfo gives
// them), a piece at a time.
class TextForCodeset {
 public:
  explicit TextForCodeset(std::string_view codeset);
  ~TextForCodeset();
  TextForCodeset(const TextForCodeset&) = delete;
  TextForCodeset& operator=(const TextForCodeset&) = delete;

  // Appends `utf8` converted to `out`. The bytes of a character cut off at
  // the end are kept for the next piece; bytes that are not UTF-8 give "?".
  void convert(std::string_view utf8, std::string& out);
  // Appends what is still kept (a character that never came whole): "?".
  void finish(std::string& out);

 private:
  const std::string& of(char32_t cp, std::string_view utf8);

  iconv_t exact_;
  iconv_t transliterating_;
  TransliterationLocales locales_;
  std::map<char32_t, std::string> known_;
  std::string pending_;
};

// The text converted whole.
std::string InCodeset(std::string_view utf8, std::string_view codeset);

// While it lives, std::cout and std::cerr write in the character set of
// the locale the environment names (EnvironmentCodeset), where that set is
// not UTF-8; where it is, they are left alone.
class LocaleStandardStreams {
 public:
  LocaleStandardStreams();
  ~LocaleStandardStreams();
  LocaleStandardStreams(const LocaleStandardStreams&) = delete;
  LocaleStandardStreams& operator=(const LocaleStandardStreams&) = delete;

 private:
  class Buffer;
  std::unique_ptr<Buffer> out_, err_;
  std::streambuf* savedOut_ = nullptr;
  std::streambuf* savedErr_ = nullptr;
};

}  // namespace pel
