// The terminal input parser on arbitrary bytes: it never crashes or holds
// bytes for ever, and the strokes do not depend on how the bytes were split
// between reads.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "screen/platform/TerminalInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t step = 1 + data[0] % 7;  // how the second parser is fed
  const bool linuxConsole = (data[0] & 0x80) != 0;  // the Linux console's own sequences
  // Typed characters in a set of one byte each (a Latin-1 terminal), or UTF-8.
  static const auto latin1 = pel::TypedCharactersOf("ISO-8859-1");
  const auto typed = (data[0] & 0x40) != 0 ? latin1 : std::nullopt;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  pel::TerminalInput whole;
  whole.setLinuxConsole(linuxConsole);
  whole.setTypedCharacters(typed);
  std::vector<pel::KeyStroke> once;
  whole.feed(bytes, once);
  whole.expire(once);
  FUZZ_CHECK(!whole.pending());

  pel::TerminalInput pieces;
  pieces.setLinuxConsole(linuxConsole);
  pieces.setTypedCharacters(typed);
  std::vector<pel::KeyStroke> split;
  for (size_t at = 0; at < bytes.size(); at += step) pieces.feed(bytes.substr(at, step), split);
  pieces.expire(split);
  FUZZ_CHECK(!pieces.pending());
  FUZZ_CHECK(split == once);
  return 0;
}
