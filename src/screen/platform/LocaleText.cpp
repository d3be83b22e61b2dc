#include "screen/platform/LocaleText.h"

#include <iostream>

#include "screen/platform/Cp437Unicode.h"
#include "screen/platform/TerminalCharset.h"
#include "screen/platform/TransliterationLocales.h"

namespace pel {

namespace {

const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);

// One character's UTF-8 through `cd`, whole: the bytes, or false.
bool ConvertOne(iconv_t cd, std::string_view utf8, std::string& result) {
  if (cd == kNoConversion) return false;
  std::string in(utf8);
  char out[32];
  char* inPtr = in.data();
  size_t inLeft = in.size();
  char* outPtr = out;
  size_t outLeft = sizeof out;
  ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) return false;
  // Back to the initial shift state, for the sets that have one.
  if (::iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1)) return false;
  result.assign(out, sizeof out - outLeft);
  return !result.empty();
}

}  // namespace

TextForCodeset::TextForCodeset(std::string_view codeset)
    : exact_(::iconv_open(std::string(codeset).c_str(), "UTF-8")),
      transliterating_(::iconv_open((std::string(codeset) + "//TRANSLIT").c_str(), "UTF-8")),
      // The environment's own locale first (a Latin-1 locale that is
      // installed knows its language's letters), then those that know most.
      locales_(/*environmentFirst=*/true) {}

TextForCodeset::~TextForCodeset() {
  if (exact_ != kNoConversion) ::iconv_close(exact_);
  if (transliterating_ != kNoConversion) ::iconv_close(transliterating_);
}

const std::string& TextForCodeset::of(char32_t cp, std::string_view utf8) {
  if (const auto known = known_.find(cp); known != known_.end()) return known->second;
  std::string result;
  if (!ConvertOne(exact_, utf8, result)) {
    // "?" is what transliteration gives for a character it does not know.
    const bool found = locales_.untilOneGives(
        [&] { return ConvertOne(transliterating_, utf8, result) && (result != "?" || cp == U'?'); });
    if (!found) result = "?";
  }
  return known_.emplace(cp, std::move(result)).first->second;
}

void TextForCodeset::convert(std::string_view utf8, std::string& out) {
  std::string joined;
  if (!pending_.empty()) {
    joined = std::move(pending_) + std::string(utf8);
    pending_.clear();
    utf8 = joined;
  }
  size_t at = 0;
  while (at < utf8.size()) {
    // ASCII is the same in every set the program writes for.
    size_t plain = at;
    while (plain < utf8.size() && static_cast<unsigned char>(utf8[plain]) < 0x80) ++plain;
    out.append(utf8, at, plain - at);
    at = plain;
    if (at == utf8.size()) break;
    char32_t cp = 0;
    const int length = DecodeUtf8(utf8.substr(at), cp);
    if (length == 0) {
      pending_.assign(utf8.substr(at));
      return;
    }
    if (length < 0) {
      out += '?';
      ++at;
      continue;
    }
    out += of(cp, utf8.substr(at, static_cast<size_t>(length)));
    at += static_cast<size_t>(length);
  }
}

void TextForCodeset::finish(std::string& out) {
  if (!pending_.empty()) out += '?';
  pending_.clear();
}

std::string InCodeset(std::string_view utf8, std::string_view codeset) {
  TextForCodeset text(codeset);
  std::string out;
  text.convert(utf8, out);
  text.finish(out);
  return out;
}

// Passes what is written on to another stream buffer, converted. Nothing
// is held but the bytes of a character not yet whole, so that a line
// reaches the target as soon as it is written.
class LocaleStandardStreams::Buffer : public std::streambuf {
 public:
  Buffer(std::streambuf* target, std::string_view codeset) : target_(target), text_(codeset) {}

 protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    converted_.clear();
    text_.convert(std::string_view(s, static_cast<size_t>(n)), converted_);
    target_->sputn(converted_.data(), static_cast<std::streamsize>(converted_.size()));
    return n;
  }
  int_type overflow(int_type ch) override {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    const char c = traits_type::to_char_type(ch);
    xsputn(&c, 1);
    return ch;
  }
  int sync() override { return target_->pubsync(); }

 public:
  void finish() {
    converted_.clear();
    text_.finish(converted_);
    target_->sputn(converted_.data(), static_cast<std::streamsize>(converted_.size()));
    target_->pubsync();
  }

 private:
  std::streambuf* target_;
  TextForCodeset text_;
  std::string converted_;
};

LocaleStandardStreams::LocaleStandardStreams() {
  const std::string codeset = EnvironmentCodeset();
  if (CodesetIsUtf8(codeset)) return;
  out_ = std::make_unique<Buffer>(std::cout.rdbuf(), codeset);
  err_ = std::make_unique<Buffer>(std::cerr.rdbuf(), codeset);
  savedOut_ = std::cout.rdbuf(out_.get());
  savedErr_ = std::cerr.rdbuf(err_.get());
}

LocaleStandardStreams::~LocaleStandardStreams() {
  if (!out_) return;
  std::cout.flush();
  std::cerr.flush();
  out_->finish();
  err_->finish();
  std::cout.rdbuf(savedOut_);
  std::cerr.rdbuf(savedErr_);
}

}  // namespace pel
