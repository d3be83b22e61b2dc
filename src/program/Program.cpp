/*
 * Lets code that holds only a ScreenContext ask for values kept in the class list, the start-up
 * state and the settings.
 */
#include "program/Program.h"

#include "model/SettingsSchema.h"

namespace pel {

int Program::sessionsInSchoolYear() const { return classList.sessionsOf(startup.schoolYear); }

int Program::recordAreaCount() const { return settings.areaCount; }

bool Program::fractionCreationOn() const { return settings.isOn(Setting::FractionCreation); }

std::string Program::printerPortWord(std::string_view typed) const {
  return MapSettingWord(typed, Setting::PrinterPort, "LPT1:");
}

}  // namespace pel
