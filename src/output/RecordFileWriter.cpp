/*
 * Turns the pupil record held in memory into the bytes of a word-processor file and saves them
 * after the questions and messages on the screen. Control runs from the slot check and a probe of
 * the target file, through the overwrite question, to building the bytes and replacing the file.
 * Building first gathers the descriptions and phrase lists, then lays the record out line by line
 * into one output buffer. The record in memory and the class list slot are separate inputs, so the
 * caller must have the record of that same pupil loaded. The file name dialog shares the name
 * cleaning, so a name it stores comes out unchanged when the file is written.
 */
#include "output/RecordFileWriter.h"

#include <algorithm>
#include <vector>

#include "data/FileGuard.h"
#include "data/PhraseListFile.h"
#include "data/PupilRecordFile.h"
#include "data/SubjectDescriptionFile.h"
#include "program/Program.h"
#include "rendering/EntryRendering.h"
#include "screen/ErrorHandling.h"
#include "screen/FieldEditor.h"
#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKeys.h"
#include "screen/ScreenKit.h"
#include "screen/Text.h"

namespace pel {

namespace {

constexpr char kFormFeed = '\f';
// How long the writing message stays up after a file was written.
constexpr double kWritingMessageSeconds = 3.0;
constexpr size_t kRecordFileNameLength = 8;
// Characters a record file name cannot hold.
constexpr std::string_view kNotInFileNames = "*?/<>:+;|[( )],\\.\"";

// The number at the end of a year group name ("Year 3": 3); 0 for Nursery
// and Reception.
int YearGroupNumber(std::string_view yearGroup) {
  size_t at = yearGroup.size();
  while (at > 0 && yearGroup[at - 1] >= '0' && yearGroup[at - 1] <= '9') --at;
  int n = 0;
  // Reads at most four of the trailing digits, so a long run of digits cannot overflow the int.
  for (size_t i = at; i < yearGroup.size() && i < at + 4; ++i) n = n * 10 + (yearGroup[i] - '0');
  return n;
}

// One of the three area groups the record areas are printed in.
struct AreaGroup {
  // The start setting holds the number of the area the group begins at; left empty, the group
  // never begins. The other three decide what goes before the first area of the group that has
  // text.
  Setting start;
  Setting pageBreak;
  Setting title;
  Setting showTitle;
};
// The order counts: when two groups start at the same area, the layout takes the first one listed
// here.
constexpr AreaGroup kAreaGroups[] = {
    {Setting::CoreAreasStart, Setting::CoreAreasPageBreak, Setting::CoreAreasTitle, Setting::ShowCoreAreasTitle},
    {Setting::FoundationAreasStart, Setting::FoundationAreasPageBreak, Setting::FoundationAreasTitle,
     Setting::ShowFoundationAreasTitle},
    {Setting::OtherAreasStart, Setting::OtherAreasPageBreak, Setting::OtherAreasTitle, Setting::ShowOtherAreasTitle},
};

// The drive named in the disk-space message: the drive of the path, else
// the current drive.
std::string DriveOfPath(Program& p, const std::string& path) {
  if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
  return std::string(1, p.dos.currentDrive()) + ":";
}

// The writing message stays up for three seconds from the start, or until
// Escape; Ctrl+H shows its help and starts the three seconds again.
void HoldWritingMessage(Program& p, double start) {
  // The start is passed in, so time already spent building and writing the file counts towards the
  // three seconds, and a slow write is followed by no further wait. Pumping while no key waits
  // keeps the screen and the traps served.
  Keyboard& kb = p.machine.keyboard;
  for (;;) {
    if (p.machine.secondsSince(start) >= kWritingMessageSeconds) return;
    if (kb.empty()) {
      p.machine.pump(kKeyPollMilliseconds);
      p.serviceTraps();
      continue;
    }
    const int key = ReadKey(p, false);
    if (key == key::kEscape) return;
    if (ServeScreenKey(p, ScreenKeys(KeyScreen::WritingRecordFile, HelpTopic::WritingRecordFile), key)) {
      start = p.machine.timeOfDay();
    }
  }
}

void ShowWritingMessage(Program& p, const std::string& message) {
  // A message under 72 characters goes on one line in a window two columns wider than itself; a
  // longer one is left to the wrapping message window.
  if (message.size() < 72) {
    OpenWindow(p, 3, static_cast<int>(message.size()) + 2, colour::kBrown);
    Print(p, message);
  } else {
    ShowMessageWindow(p, message, 4, colour::kBrown);
  }
  p.machine.present();  // seen while the file is written
}

// A slot of the class list that holds a pupil.
bool HoldsPupil(const Program& p, int slot) {
  // The range is tested first, because the slot is looked up only when its number is between 1 and
  // kClassSlots.
  return slot >= 1 && slot <= kClassSlots && !p.classList.slot(slot).empty();
}

}  // namespace

// The limit of eight counts the characters kept, not those typed: "o'brien (2)" loses its blank
// and brackets and becomes "O'BRIEN2". The result can be empty, and callers must then fall back to
// the default name.
std::string CleanRecordFileName(std::string_view typed) {
  std::string name;
  for (char c : typed) {
    // Compared as unsigned, since a plain char above 127 may be negative and would be dropped as a
    // control character.
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127 || kNotInFileNames.find(c) != std::string_view::npos) continue;
    name += RaiseLetter(c);
    if (name.size() == kRecordFileNameLength) break;
  }
  return name;
}

// The default name goes through the same cleaning as a chosen one. The name is only worked out
// here; the record is not changed.
std::string RecordFileBaseName(Program& p, int pupilSlot) {
  std::string name = CleanRecordFileName(p.record.recordFileName);
  if (name.empty()) {
    const Pupil& pupil = p.classList.slot(pupilSlot);
    name = CleanRecordFileName(DefaultRecordFileName(pupil.surname, pupil.recordNumber));
  }
  return name;
}

std::string RecordFileName(Program& p, int pupilSlot) {
  const std::string& extension = p.settings[Setting::RecordFileExtension];
  const std::string base = RecordFileBaseName(p, pupilSlot);
  // Without an extension the dot is left out too.
  return extension.empty() ? base : base + "." + extension;
}

std::string DateOfBirthLine(const Pupil& pupil, std::string_view yearGroup, int calendarYear) {
  const std::string& born = pupil.dateOfBirth;
  // Anything but exactly six digits counts as unknown, which also means that the stoi below only
  // ever sees two digits.
  const bool known = born.size() == 6 && std::all_of(born.begin(), born.end(), [](char c) { return c >= '0' && c <= '9'; });
  std::string day = "__";
  std::string month = "__";
  std::string year = "__";
  std::string century;
  if (known) {
    day = born.substr(0, 2);
    month = born.substr(2, 2);
    year = born.substr(4, 2);
    // Two-digit years 80 to 99 are put in the 1900s and 00 to 79 in the 2000s.
    century = std::stoi(year) > 79 ? "/19" : "/20";
  } else {
    // The estimate takes a pupil of Year n to be n + 5 years old. For Year 3 in 2006 it gives 1998
    // and so "/19"; in 2010 it gives 2002 and so "/20". From 1999 to 2001 the century is too close
    // to call and is left as "__".
    const int estimated = calendarYear - YearGroupNumber(yearGroup) - 5;
    century = estimated < 1999 ? "/19" : estimated <= 2001 ? "/__" : "/20";
  }
  return "Date of Birth: " + day + "/" + month + century + year;
}

void ReadRecordSources(Program& p, RecordSources& sources) {
  const std::string& yearGroup = p.classList.yearGroup;
  // Descriptions kept from an earlier pupil serve again only if they were read and belong to this
  // year group. Phrase lists below are matched by area number alone, so one `sources` must not be
  // carried over to another class.
  if (!sources.descriptionsRead || sources.descriptions.yearGroup != yearGroup) {
    sources.descriptionsRead = SubjectDescriptionsOf(p, yearGroup, sources.descriptions);
  }
  // Worked out afresh for the record in memory: a list that failed for the last pupil does not
  // mark this one incomplete if this pupil has no entry in that area.
  sources.incomplete = !sources.descriptionsRead;
  // The clamp keeps the area number inside the phrase array, whatever the settings say.
  const int areaCount = std::clamp(p.settings.areaCount, 0, kAreaSlots);
  for (int a = 1; a <= areaCount; ++a) {
    std::optional<PhraseList>& kept = sources.phrases[static_cast<size_t>(a)];
    if (p.record.entry(a).count == 0 || kept) continue;
    PhraseList list;
    if (PhraseListOfArea(p, a, list)) {
      kept = std::move(list);
    } else {
      sources.incomplete = true;
    }
  }
}

RecordSources ReadRecordSources(Program& p) {
  RecordSources sources;
  ReadRecordSources(p, sources);
  return sources;
}

// The calls to `write` are made in the order the lines stand in the file. The slot is not checked
// here, and `sources` must have been read for the record now in memory, or areas with entries are
// left out for want of their phrase list.
void LayOutRecord(Program& p, RecordFileOutput& out, int pupilSlot, const RecordSources& sources) {
  const bool incomplete = sources.incomplete;
  const Settings& s = p.settings;
  const Pupil& pupil = p.classList.slot(pupilSlot);
  const PupilRecord& record = p.record;
  const std::string pupilName = pupil.firstName + " " + pupil.surname;
  auto write = [&](std::string_view text, ItemKind kind) { WriteItem(p, out, text, kind); };
  auto blanks = [&](int count, ItemKind kind) {
    for (int i = 0; i < count; ++i) write("", kind);
  };

  // School and year, personal details and attendance.
  write(RaiseLetters(s.schoolName) + p.startup.schoolYearText, ItemKind::SchoolAndYear);
  write("", ItemKind::BlankKeptWithNext);
  write("Name: " + pupilName, ItemKind::PersonalDetails);
  write("", ItemKind::BlankKeptWithNext);
  write("Year Group: " + p.classList.yearGroup, ItemKind::PersonalDetails);
  write("", ItemKind::BlankKeptWithNext);
  write(DateOfBirthLine(pupil, p.classList.yearGroup, p.machine.today().year), ItemKind::PersonalDetails);
  write("", ItemKind::BlankKeptWithNext);
  // No sessions, like an empty absence count, prints as "___" rather than as a number.
  const int sessions = p.classList.sessionsOf(p.startup.schoolYear);
  write("Total number of sessions this year:" + (sessions == 0 ? std::string(" ___") : " " + NumberText(sessions)) +
            "       Number of unauthorised absences: " + (record.absences.empty() ? "___" : record.absences),
        ItemKind::AttendanceLine);
  if (!record.matters.empty()) {
    write("", ItemKind::BlankKeptWithNext);
    write("Matters of attendance which have significantly affected " + PossessiveOf(p, pupil.firstName) +
              " schooling:",
          ItemKind::AttendanceHeading);
    write(record.matters, ItemKind::AttendanceText);
  }

  // The record areas.
  const bool richText = out.format == OutputFormat::RichText;
  const std::string titlePrefix = richText ? "" : " ";
  const int areaCount = std::clamp(s.areaCount, 0, kAreaSlots);
  // Areas count from 1, so 0 matches none and the text formats never use LastAreaParagraph for an
  // entry. For Rich Text the last area is found by its item count, before any text is composed.
  int lastUsed = 0;  // none for the text formats
  if (richText) {
    lastUsed = 1;
    for (int a = 1; a <= areaCount; ++a) {
      if (record.entry(a).count > 0) lastUsed = a;
    }
  }
  std::string pageBreak;
  const AreaGroup* pending = nullptr;
  for (int a = 1; a <= areaCount; ++a) {
    const RecordEntry& entry = record.entry(a);
    std::string text;
    const std::optional<PhraseList>& phrases = sources.phrases[static_cast<size_t>(a)];
    if (entry.count > 0 && phrases) {
      text = ComposeEntry(p, *phrases, pupil.firstName, pupil.sex, entry.count, entry.items, 0);
    }
    // This runs before areas without text are skipped, so a group whose first area is empty still
    // gets its title. With a group starting at area 4 and text only in area 5, the title is
    // written before area 5. If nothing is written before the next group starts, that group takes
    // its place.
    for (const AreaGroup& group : kAreaGroups) {
      if (!s[group.start].empty() && s.number(group.start) == a) {
        pending = &group;
        break;
      }
    }
    if (text.empty()) continue;

    if (pending) {
      // The form feed is held back and put in front of the next line written: the section title if
      // it is shown, otherwise the area title. It is cleared once used, so a group breaks the page
      // once.
      if (s.isOn(pending->pageBreak)) pageBreak = std::string(1, kFormFeed);
      if (s.isOn(pending->showTitle) && !s[pending->title].empty()) {
        if (pageBreak.empty()) blanks(2, ItemKind::BlankBetweenAreas);
        write(pageBreak + s[pending->title], ItemKind::SectionTitle);
        pageBreak.clear();
      }
    }
    // Blank lines are left out when the area title itself starts the new page. Only after this may
    // `pending` be cleared, as it still decides the kind of the blanks.
    if (pageBreak.empty()) blanks(2, pending ? ItemKind::BlankKeptWithNext : ItemKind::BlankBetweenAreas);
    pending = nullptr;
    write(pageBreak + titlePrefix + RaiseLetters(s.area(a)), ItemKind::AreaTitle);
    pageBreak.clear();

    // Descriptions are indexed from 0 and phrase lists from 1, hence the a - 1 here only.
    const std::string& description = sources.descriptions.text[static_cast<size_t>(a - 1)];
    if (sources.descriptionsRead && !description.empty()) {
      write("", ItemKind::BlankKeptWithNext);
      write(description, ItemKind::SubjectDescription);
    }

    const ItemKind paragraphKind = a == lastUsed ? ItemKind::LastAreaParagraph : ItemKind::EntryParagraph;
    std::string_view rest = text;
    // Two carriage returns part the paragraphs, and a blank line goes before each: "A.\r\rB." is
    // written as blank, "A.", blank, "B.".
    for (;;) {
      write("", ItemKind::BlankKeptWithNext);
      const size_t breakAt = rest.find("\r\r");
      if (breakAt == std::string_view::npos) {
        write(TrimTrailingBlanks(rest), paragraphKind);
        break;
      }
      write(TrimTrailingBlanks(rest.substr(0, breakAt)), paragraphKind);
      // `rest` is a view into `text`, so the remainder is copied out before `text` is overwritten,
      // and the view is then set again.
      const std::string after = TrimLeadingBlanks(rest.substr(breakAt + 2));
      text = after;
      rest = text;
    }
  }

  if (incomplete) {
    blanks(2, ItemKind::BlankKeptWithNext);
    write("This record is incomplete due to disk accessing problems.", ItemKind::LastAreaParagraph);
  }

  // The signature lines.
  const std::string signature = "'s Signature: " + std::string(static_cast<size_t>(s.number(Setting::SignatureDots)), '.');
  const std::string date = "Date: " + std::string(static_cast<size_t>(s.number(Setting::DateDots)), '.');
  auto tabs = [&](Setting setting) {
    const int n = s.number(setting);
    // A setting of 0 still leaves one blank between the signature dots and the date.
    return n == 0 ? std::string(" ") : std::string(static_cast<size_t>(n), '\t');
  };
  blanks(3, ItemKind::BlankKeptWithNext);
  write("Teacher" + signature + tabs(Setting::TeachersTabs) + date, ItemKind::StaffSignature);
  blanks(2, ItemKind::BlankKeptWithNext);
  write("Headteacher" + signature + tabs(Setting::HeadTeachersTabs) + date, ItemKind::StaffSignature);
  blanks(2, ItemKind::BlankKeptWithNext);
  write("Parent" + signature + tabs(Setting::ParentsTabs) + date, ItemKind::ParentSignature);
}

BuiltRecordFile BuildRecordFile(Program& p, int pupilSlot, OutputFormat format,
                                std::vector<std::pair<ItemKind, std::string>>* lines, RecordSources* kept,
                                std::string* room) {
  BuiltRecordFile built;
  // An empty slot gives empty bytes with `incomplete` false, so a caller can tell it only by the
  // missing bytes.
  if (!HoldsPupil(p, pupilSlot)) return built;
  RecordSources own;
  RecordSources& sources = kept != nullptr ? *kept : own;
  ReadRecordSources(p, sources);
  built.incomplete = sources.incomplete;
  RecordFileOutput out(p.settings, format);
  // The caller's storage is taken only when it is larger than what the output already has. It
  // leaves again in the returned bytes, so a caller who wants to reuse it must hand those bytes
  // back as `room` next time.
  if (room != nullptr && room->capacity() > out.bytes.capacity()) {
    out.bytes = std::move(*room);
    out.bytes.clear();
  }
  out.lines = lines;
  const Pupil& pupil = p.classList.slot(pupilSlot);
  if (format == OutputFormat::RichText) WriteRtfHeader(p, out, pupil.firstName + " " + pupil.surname);
  LayOutRecord(p, out, pupilSlot, sources);
  built.bytes = std::move(out.bytes);
  return built;
}

void WriteRecordFile(Program& p, int pupilSlot) {
  if (!HoldsPupil(p, pupilSlot)) return;
  const std::string name = RecordFileName(p, pupilSlot);
  std::string directory = p.settings[Setting::WordProcessorDirectory];
  // Asked before the probe, which may itself create the file and would make a later test useless.
  const bool existedBefore = !directory.empty() && p.dos.exists(directory + name);
  const ProbeResult probe = ProbeFile(p, FileKind::OutputWrite, directory, name);
  // Joined after the probe, and so from the directory as it stands then.
  const std::string path = directory + name;
  // The probe opens the file for writing, which makes an empty one when
  // there was none; a file that is not written is not left behind.
  const bool existed = existedBefore || probe.hasData;
  // Removes only a file that was not there before, so a file of the pupil's from earlier is never
  // deleted on a failure.
  auto removeProbedFile = [&] {
    if (!existed && p.dos.exists(path)) p.dos.removeFile(path);
  };
  if (probe.diskFull()) {
    removeProbedFile();
    ShowNoDiskSpace(p, name, DriveOfPath(p, path));
    return;
  }
  if (!probe.mayWrite()) {
    removeProbedFile();
    return;
  }
  if (existed) {
    CopyPage(p, page::kBehindDialog, page::kShown);
    ShowMessageWindow(p,
                      "The file " + path + " already exists.  Do you want to overwrite the old file with a new one? (Y/N)",
                      4, colour::kBrown);
    const std::string answer = AskChoice(p, "YN", HelpTopic::OverwriteRecordFile);
    SetColour(p, -1, colour::kBlack);
    if (answer != "Y") {
      CopyPage(p, page::kBehindDialog, page::kShown);
      return;
    }
  }

  // The clock starts before the file is built, and waiting keys are dropped so that an earlier
  // Escape does not close the message at once.
  const double start = p.machine.timeOfDay();
  FlushKeyboard(p);
  CopyPage(p, page::kBehindDialog, page::kShown);
  const std::string& formatName = p.settings[Setting::RecordOutputFormat];
  ShowWritingMessage(p, "Writing " + path + " in " + formatName + " Format.  Please wait...");

  // The bytes are complete before the old file is touched. A record with unread sources is still
  // written, with its own note at the end.
  const BuiltRecordFile built = BuildRecordFile(p, pupilSlot, OutputFormatOf(p.settings));
  bool written = false;
  {
    ErrorContextScope writing(p, context::kWritingRecordFile);
    // Any failure here leaves the old file whole (the new one is written
    // beside it and moved into place only when complete).
    written = !p.dos.replaceFile(path, built.bytes);
  }
  if (written) {
    HoldWritingMessage(p, start);
  } else {
    removeProbedFile();
    ShowNoDiskSpace(p, name, DriveOfPath(p, directory));
  }
  SetColour(p, -1, colour::kBlack);
  CopyPage(p, page::kBehindDialog, page::kShown);
}

void RecordFileNameDialog(Program& p, int pupilSlot) {
  if (!HoldsPupil(p, pupilSlot)) return;
  const Pupil& pupil = p.classList.slot(pupilSlot);
  SavedScreen saved(p, page::kBehindDialog);
  const std::string question = "Type the filename you want to use for " +
                               PossessiveOf(p, pupil.firstName + " " + pupil.surname) +
                               " record file:  (Do not type the extension.)";
  // Sized for three lines: the first ends at the first blank a third of
  // the way in, the rest is split as a two-line message.
  const size_t from = (question.size() + 1) / 3;  // 0-based: 1-based (length + 1) div 3 + 1
  const size_t blank = question.find(' ', from);
  // The first line includes its closing blank. For a question of 99 characters the search starts
  // at index 33; a blank at 35 gives a first line of 36. Without a blank the whole question is the
  // first line.
  const int b1 = blank == std::string::npos ? static_cast<int>(question.size()) : static_cast<int>(blank) + 1;
  const int b2 = MessageSplitPoint(std::string_view(question).substr(static_cast<size_t>(b1)));
  const int width = std::max(b1, b2);
  OpenWindow(p, 7, width + 2, colour::kBrown);
  const int row = CursorRow(p);
  const int column = CursorColumn(p);
  PrintWrapped(p, question, row, column, width, row + 2, -1);

  const FormField form[] = {{.row = 15,
                             .column = column,
                             .width = 8,
                             .maxLength = 8,
                             .lastRow = 15,
                             .kind = FieldKind::Text,
                             .squeezeBlanks = 0,
                             .check = check::kFileName,
                             .finish = finish::kNone}};
  std::vector<std::string> fields{p.record.recordFileName};
  // Leaving the field without accepting it keeps the old name.
  if (!EditField(p, fields, form, HelpTopic::RecordFileName)) return;
  std::string name = CleanRecordFileName(fields[0]);
  if (name.empty()) name = CleanRecordFileName(DefaultRecordFileName(pupil.surname, pupil.recordNumber));
  // Compared after cleaning, so the record is marked as changed only if the stored name really
  // differs. An emptied field stores the default name, not an empty one.
  if (name != p.record.recordFileName) {
    p.record.recordFileName = name;
    p.record.changed = true;
  }
}

}  // namespace pel
