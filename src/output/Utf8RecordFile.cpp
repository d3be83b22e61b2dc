#include "output/Utf8RecordFile.h"

#include "screen/platform/Cp437Unicode.h"
#include "screen/platform/TextConversion.h"

namespace pel {

namespace {

// Carriage return and line feed, as the record files end their lines,
// become the host's line feed.
std::string HostLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

}  // namespace

std::string RecordFileAsUtf8(std::string_view bytes, OutputFormat format) {
  switch (format) {
    case OutputFormat::Ascii: return Cp437TextToUtf8(HostLineEnds(bytes));
    case OutputFormat::Ansi: return Windows1252ToUtf8(HostLineEnds(bytes));
    case OutputFormat::RichText: break;
  }
  return std::string(bytes);
}

}  // namespace pel
