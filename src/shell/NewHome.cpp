#include "shell/NewHome.h"

#include "data/ClassListFile.h"
#include "data/PhraseListFile.h"
#include "model/SettingsSchema.h"
#include "program/Program.h"
#include "screen/platform/HostMapping.h"
#include "settings/SettingsFile.h"

namespace pel {

namespace {

constexpr const char* kPhraseDirectory = "PHRASES";
constexpr const char* kRecordsDirectory = "RECORDS";
// The host name of the directory the starter phrase lists are installed in.
constexpr const char* kInstalledPhrases = "PHRASES/";

// Makes a directory of the home unless it is there; a directory that
// cannot be made is asked for later by the screens that need it.
void MakeHomeDirectory(Program& p, const std::string& name) {
  if (!p.dos.directoryExists(name)) (void)p.dos.makeDirectory(name);
}

// The first drive letter no drive uses, H: (the home) first; 0 when all
// are taken.
char FreeDriveLetter(const Program& p) {
  for (const char* letters = "HIJKLMNOPQRSTUVWXYZDEFG"; *letters != '\0'; ++letters) {
    if (!p.dos.driveMapped(*letters) && !DriveFromEnvironment(*letters)) return *letters;
  }
  return 0;
}

// The DOS path of the home's RECORDS directory; where no drive reaches the
// home, the home gets a drive of its own first.
std::string RecordsDirectoryPath(Program& p, const std::string& home) {
  const std::string records = home + "/" + kRecordsDirectory;
  std::string path = p.dos.dosPathOf(records);
  if (!path.empty()) return path;
  const char letter = FreeDriveLetter(p);
  if (letter == 0) return std::string();
  HostMapping mapping;
  if (!ReadHostMapping(p.dos, mapping)) mapping = DefaultHostMapping(p.dos, p.printers);
  mapping.drives[letter] = home;
  p.dos.mapDrive(letter, home);
  (void)p.dos.changeDirectory(home);
  (void)p.dos.replaceFile(kHostMappingFileName, HostMappingText(mapping));
  return p.dos.dosPathOf(records);
}

}  // namespace

namespace {

void ApplyHomeMapping(Program& p, bool writeWhenMissing) {
  const std::string home = p.dos.currentHostDirectory();
  if (home.empty()) return;
  HostMapping mapping;
  if (!ReadHostMapping(p.dos, mapping)) {
    if (!writeWhenMissing) return;
    mapping = DefaultHostMapping(p.dos, p.printers);
    (void)WriteHostMappingIfMissing(p.dos, mapping);
  }
  ApplyHostMapping(mapping, p.dos, p.printers);
  // A drive mapped anew starts at its root: the home is entered again by
  // its host path, on whatever drive now holds it.
  (void)p.dos.changeDirectory(home);
}

}  // namespace

void UseHomeMapping(Program& p) { ApplyHomeMapping(p, true); }

void ReadHomeMapping(Program& p) { ApplyHomeMapping(p, false); }

void SetUpNewHome(Program& p) {
  const std::string home = p.dos.currentHostDirectory();
  if (home.empty()) return;
  std::string yearDirectory = SchoolYearDirectory(p.startup.schoolYear);
  if (!yearDirectory.empty() && yearDirectory.back() == '\\') yearDirectory.pop_back();
  MakeHomeDirectory(p, yearDirectory);

  // The starter phrases go only to the default areas the settings still
  // name as such, and only where the home has no list of its own.
  MakeHomeDirectory(p, kPhraseDirectory);
  const std::vector<std::string>& defaults = DefaultAreaNames();
  for (int area = 1; area <= p.settings.areaCount && area <= static_cast<int>(defaults.size()); ++area) {
    if (p.settings.areas[static_cast<size_t>(area - 1)] != defaults[static_cast<size_t>(area - 1)]) continue;
    const std::string name = PhraseListFileName(area);
    const std::string target = std::string(kPhraseDirectory) + "\\" + name;
    if (p.dos.exists(target)) continue;
    std::string bytes;
    if (p.dos.readFile(p.startup.installedData + kInstalledPhrases + name, bytes)) continue;
    (void)p.dos.replaceFile(target, bytes);
  }

  MakeHomeDirectory(p, kRecordsDirectory);
  const std::string records = RecordsDirectoryPath(p, home);
  if (!records.empty()) p.settings[Setting::WordProcessorDirectory] = NormaliseDirectory(records);
  (void)p.dos.replaceFile(kSettingsFileName, SettingsFileText(p));
}

}  // namespace pel
