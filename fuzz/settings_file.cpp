// The settings file reader on arbitrary bytes: the settings text applied to
// a fresh program, then the areas compacted and the text written again.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "FuzzCheck.h"
#include "program/Program.h"
#include "screen/platform/HeadlessConsole.h"
#include "settings/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pel::HeadlessConsole console;
  pel::Program p(console);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  pel::ApplySettingsText(p, bytes);
  pel::CompactAreas(p);
  FUZZ_CHECK(p.settings.areaCount >= 0 && p.settings.areaCount <= pel::kAreaSlots);
  // What is written reads back to the same settings.
  const std::string text = pel::SettingsFileText(p);
  pel::Program again(console);
  pel::ApplySettingsText(again, text);
  pel::CompactAreas(again);
  FUZZ_CHECK(again.settings.areaCount == p.settings.areaCount);
  // An area name cut to its length may end in a blank, which reading trims.
  auto trimmed = [](std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  };
  for (size_t i = 0; i < p.settings.areas.size(); ++i) {
    if (trimmed(again.settings.areas[i]) != trimmed(p.settings.areas[i])) {
      std::fprintf(stderr, "area %zu: \"%s\" read back as \"%s\"\n", i + 1, p.settings.areas[i].c_str(),
                   again.settings.areas[i].c_str());
      FUZZ_CHECK(!"an area name reads back the same");
    }
  }
  return 0;
}
