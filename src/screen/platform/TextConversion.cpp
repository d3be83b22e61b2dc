/*
 * Runs text through iconv a buffer at a time and gathers the output in a string. ConvertText opens
 * a converter for each call and stops at the first sequence it cannot convert, telling where.
 * Windows1252ToUtf8 uses that position to put in the failing byte by its own number and carry on
 * behind it.
 */
#include "screen/platform/TextConversion.h"

#include <iconv.h>

#include <cerrno>

#include "screen/platform/Cp437Unicode.h"

namespace pel {

namespace {

// An iconv conversion descriptor, closed when it goes.
class Converter {
 public:
  Converter(const char* from, const char* to) : cd_(::iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) ::iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

constexpr size_t kChunk = 4096;

}  // namespace

bool ConvertText(std::string_view text, const char* from, const char* to, std::string& out, size_t* badAt) {
  out.clear();
  Converter converter(from, to);
  if (!converter.ok()) {
    if (badAt) *badAt = 0;
    return false;
  }
  // iconv's interface takes a non-const input pointer it does not write through.
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char buffer[kChunk];
  while (true) {
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    const size_t result = ::iconv(converter.get(), inLeft > 0 ? &in : nullptr, &inLeft, &outPtr, &outLeft);
    out.append(buffer, sizeof buffer - outLeft);
    if (result != static_cast<size_t>(-1)) {
      if (inLeft == 0) {
        // Flush any state the conversion holds.
        outPtr = buffer;
        outLeft = sizeof buffer;
        ::iconv(converter.get(), nullptr, nullptr, &outPtr, &outLeft);
        out.append(buffer, sizeof buffer - outLeft);
        return true;
      }
      continue;
    }
    // E2BIG only says that the buffer is full. What it held is already in `out`, so the loop goes
    // on with the buffer empty; another error ends the conversion.
    if (errno == E2BIG) continue;
    if (badAt) *badAt = text.size() - inLeft;
    return false;
  }
}

std::string Windows1252ToUtf8(std::string_view text) {
  std::string out;
  std::string part;
  size_t at = 0;
  while (at < text.size()) {
    size_t bad = 0;
    if (ConvertText(text.substr(at), "WINDOWS-1252", "UTF-8", part, &bad)) {
      out += part;
      break;
    }
    out += part;
    // With "ab", a byte 0x81 that does not convert, and "c", `bad` is 2: `at` moves to the 0x81,
    // which goes in as character 0x81, and the next turn starts at the "c".
    at += bad;
    if (at >= text.size()) break;
    AppendUtf8(out, static_cast<uint8_t>(text[at]));
    ++at;
  }
  return out;
}

}  // namespace pel
