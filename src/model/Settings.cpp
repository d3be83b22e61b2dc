/*
 * Reads the stored texts as area names, switches and numbers; a shared empty string lets area()
 * return a reference even for a number outside 1-17.
 */
#include "model/Settings.h"

#include <cstdlib>

namespace pel {

const std::string& Settings::area(int number) const {
  static const std::string kEmpty;
  if (number < 1 || number > kAreaSlots) return kEmpty;
  return areas[static_cast<size_t>(number - 1)];
}

bool Settings::isOn(Setting s) const {
  const std::string& v = (*this)[s];
  return v == "On" || v == "Yes";
}

int Settings::number(Setting s) const { return std::atoi((*this)[s].c_str()); }

}  // namespace pel
