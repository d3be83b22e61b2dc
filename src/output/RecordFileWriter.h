#pragma once
// A pupil's finished record as a word-processor file, one file per pupil
// in the word-processor directory, named by the pupil's record file name
// and RecordFileExtension.
//
// The record is laid out line by line (school and year, personal details,
// attendance, every record area that has an entry with its section title,
// area title, subject description and paragraphs, the signature lines),
// each line written by WriteItem in the format of RecordOutputFormat. The
// whole file is built in memory first and then written as a new file that
// is moved into place, so that a failed write (a full disk, say) leaves
// the pupil's previous file as it was.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/SubjectDescriptions.h"
#include "output/RichTextEncoding.h"

namespace pel {

struct Program;
struct Pupil;
struct PhraseList;

// Writes the pupil's record file from the pupil record in memory, with the
// directory check, the overwrite question, the writing message and the
// disk-space message. Page 1 holds the screen behind (the caller's
// question).
void WriteRecordFile(Program& p, int pupilSlot);

// Lets the teacher change the pupil's record file name.
void RecordFileNameDialog(Program& p, int pupilSlot);

// The whole record file of the pupil in the slot, from the class list and
// the pupil record in memory, in the given format. Loads the subject
// descriptions of the class's year group and the phrase lists it needs;
// the phrase list and the descriptions held before are held again
// afterwards. `incomplete` tells whether some of them could not be loaded
// (the file then ends with a note saying so). `lines`, when given, gets
// every line with its item kind as it was handed to WriteItem;
// `descriptions`, the subject descriptions the file was built with (so that
// a caller that builds the files of a whole class can hold them for the
// next pupil instead of having them read again).
struct BuiltRecordFile {
  std::string bytes;
  bool incomplete = false;
};
BuiltRecordFile BuildRecordFile(Program& p, int pupilSlot, OutputFormat format,
                                std::vector<std::pair<ItemKind, std::string>>* lines = nullptr,
                                SubjectDescriptions* descriptions = nullptr);

// Writes the lines of the record (everything after the Rich Text header)
// into `out`. ErrorContext must be 10 (writing a record file). The phrase
// list the caller held, when given, is used for its area as it is.
void LayOutRecord(Program& p, RecordFileOutput& out, int pupilSlot, bool descriptionsLoaded, bool& incomplete,
                  const PhraseList* heldPhrases = nullptr);

// "Date of Birth: 12/03/1987"; without a date of birth
// "Date of Birth: __/__/19__", the century estimated from the calendar
// year and the number of the year group.
std::string DateOfBirthLine(const Pupil& pupil, std::string_view yearGroup, int calendarYear);

// A record file name as the file name dialog leaves it: the characters a
// file name cannot hold removed, letters raised, at most 8 characters.
std::string CleanRecordFileName(std::string_view typed);

// The record file name of the pupil record in memory, made clean (the
// default name when nothing is left), and the file name with the
// extension.
std::string RecordFileBaseName(Program& p, int pupilSlot);
std::string RecordFileName(Program& p, int pupilSlot);

}  // namespace pel
