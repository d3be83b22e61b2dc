/*
 * Shows the names of the files with the record file extension in a window, five to a line, with
 * the free space below them. The directory is settled first, then the names are read, laid out and
 * shown until a key is pressed; with no names to show, a message takes the window's place.
 */
#include "data/RecordFilesListing.h"

#include <vector>

#include "data/FileGuard.h"
#include "program/Program.h"
#include "screen/ErrorHandling.h"
#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"

namespace pel {

namespace {

constexpr size_t kMaxNames = 80;
constexpr size_t kNamesPerLine = 5;
constexpr size_t kColumnWidth = 14;

// The name part of an 8.3 listing name ("SMITH12.REC" gives "SMITH12").
std::string NamePart(const std::string& listed) {
  const auto dot = listed.find('.');
  std::string name = dot == std::string::npos ? listed : listed.substr(0, dot);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

}  // namespace

void ShowRecordFiles(Program& p) {
  SavedScreen saved(p);
  std::string directory = p.settings[Setting::WordProcessorDirectory];
  // The directory must exist; the probe asks for another one when it does not.
  if (directory.empty() || !p.dos.directoryExists(directory)) {
    // NUL is the DOS null device, so the probe is about the directory and not about a real file.
    const ProbeResult probe = ProbeFile(p, FileKind::OutputDirectoryRead, directory, "NUL");
    // Taken from the setting again, because the probe may have asked for another directory.
    directory = p.settings[Setting::WordProcessorDirectory];
    if (probe.verdict == ProbeResult::Verdict::Refused || directory.empty() || !p.dos.directoryExists(directory)) {
      return;
    }
  }
  const std::string extension = p.settings[Setting::RecordFileExtension];
  std::vector<std::string> names;
  uint64_t freeBytes = 0;
  // The listing's failures are its own until the teacher has read it.
  const ErrorContextScope listing(p, context::kListingRecordFiles);
  Attempt(p, [&] {
    // A retry runs this block again and must not add to names left from the attempt before.
    names.clear();
    return p.dos.list(directory, "*." + extension, names, freeBytes);
  });
  const bool listed = !listing.abandoned() && !names.empty();
  // A root such as "A:\" has three characters and keeps its backslash; "C:\DOCS\" is shown as
  // "C:\DOCS".
  const std::string shown = directory.size() == 3 ? directory : DirectoryName(directory);
  if (listed) {
    // 80 names fill 16 lines, which makes the window 22 rows high; further names are left out.
    if (names.size() > kMaxNames) names.resize(kMaxNames);
    std::vector<std::string> lines;
    for (size_t i = 0; i < names.size(); ++i) {
      if (i % kNamesPerLine == 0) lines.emplace_back();
      std::string entry = NamePart(names[i]) + "." + extension;
      // An 8.3 name has at most 12 characters, so a width of 14 leaves two blanks between columns.
      // The fifth name ends its line and needs no padding.
      if (i % kNamesPerLine != kNamesPerLine - 1) entry.resize(std::max(entry.size(), kColumnWidth), ' ');
      lines.back() += entry;
    }
    std::string freeLine = NumberText(static_cast<long>(freeBytes)) + " Bytes free";
    if (freeLine.size() > 24) freeLine.resize(24);
    const std::string freeText = freeLine + " on drive " + shown.substr(0, 2) + ".  ";
    OpenWindow(p, static_cast<int>(lines.size()) + 6, 72, colour::kBrown);
    const int row = CursorRow(p);
    Print(p, "Record files *." + extension + " in " + shown + " are:");
    for (size_t i = 0; i < lines.size(); ++i) PrintAt(p, row + 2 + static_cast<int>(i), 6, lines[i]);
    const int after = row + 2 + static_cast<int>(lines.size());
    PrintAt(p, after, 6, freeText);
    Locate(p, after + 1, 6);
  } else {
    const int col = ShowMessageWindow(
        p, "The directory " + shown + " currently contains no record files (extension *." + extension + ").", 5,
        colour::kBrown);
    Locate(p, 14, col);
  }
  WaitForSpacebar(p, listed ? HelpTopic::RecordFilesListing : HelpTopic::RecordFilesNone, true, false);
}

}  // namespace pel
