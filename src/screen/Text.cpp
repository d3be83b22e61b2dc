/*
 * Raises a text to capitals byte by byte, a-z by arithmetic and the accented letters through a
 * table; a byte that matches neither is kept, and the length never changes.
 */
#include "screen/Text.h"

namespace pel {

std::string TitleUpperCase(std::string_view text) {
  // Accented small letters of code page 437 and the capital each becomes.
  struct Capital {
    unsigned char small;
    unsigned char capital;
  };
  static constexpr Capital kCapitals[] = {
      {160, 65},  {131, 65}, {132, 142}, {133, 65}, {134, 143}, {135, 128}, {130, 144}, {136, 69}, {137, 69},
      {138, 69},  {159, 70}, {139, 73},  {140, 73}, {141, 73},  {161, 73},  {164, 165}, {147, 79}, {162, 79},
      {148, 153}, {149, 79}, {150, 85},  {151, 85}, {163, 85},  {129, 154}, {152, 89},
  };
  std::string raised(text);
  for (char& c : raised) {
    // Where char is signed, a byte such as 130 would be negative and never match the table.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') {
      c = static_cast<char>(u - 'a' + 'A');
      continue;
    }
    for (const Capital& k : kCapitals) {
      if (k.small == u) {
        c = static_cast<char>(k.capital);
        break;
      }
    }
  }
  return raised;
}

}  // namespace pel
