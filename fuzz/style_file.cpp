// The older release's style file reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "settings/RichTextStyles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pel::ImportedStyle styles[4];
  pel::ParseStyleFile(std::string_view(reinterpret_cast<const char*>(data), size), styles);
  // All four styles are checked whatever the bytes held. The verdict of CheckCustomStyle is
  // ignored, since it is enough that it copes with such text.
  for (pel::ImportedStyle& style : styles) {
    FUZZ_CHECK(style.fontName.size() <= 264 && style.options.size() <= 264);
    pel::CheckCustomStyle(style.fontName, style.options);
  }
  return 0;
}
