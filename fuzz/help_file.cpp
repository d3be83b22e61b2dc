// The help file reader on arbitrary bytes: every topic either loads with
// lines of exactly 73 characters and nothing below character 14, or is
// refused; nothing crashes or reads outside the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "help/HelpFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int topic = data[0];
  static const char* const kChoices[] = {"", "\x9E", "\x9B", "$", "YN", "R12", "CA"};
  const char* choice = kChoices[data[1] % 7];
  pel::HelpBytesInMemory file(std::string(reinterpret_cast<const char*>(data + 2), size - 2));
  pel::HelpView view;
  if (pel::LoadHelpTopic(file, topic == 0 ? 1 : topic, choice, view) != pel::HelpFault::None) return 0;
  FUZZ_CHECK(static_cast<int>(view.lines.size()) == view.textLines + view.keyLines);
  FUZZ_CHECK(view.noteLine == 0 || (view.noteLine > view.textLines && view.noteLine <= view.textLines + view.keyLines));
  for (const std::string& line : view.lines) {
    FUZZ_CHECK(line.size() == 73);
    for (char c : line) FUZZ_CHECK(static_cast<unsigned char>(c) > 13);
  }
  return 0;
}
