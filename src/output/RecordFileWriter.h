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

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/PhraseList.h"
#include "model/Settings.h"
#include "model/SubjectDescriptions.h"
#include "output/RichTextEncoding.h"

namespace pel {

struct Program;
struct Pupil;

// Writes the pupil's record file from the pupil record in memory, with the
// directory check, the overwrite question, the writing message and the
// disk-space message. Page 1 holds the screen behind (the caller's
// question).
void WriteRecordFile(Program& p, int pupilSlot);

// Lets the teacher change the pupil's record file name.
void RecordFileNameDialog(Program& p, int pupilSlot);

// What a record file is laid out from besides the record: the subject
// descriptions of the class's year group and the phrase list of every area
// whose entry holds items, each as read (a list that could not be read is
// missing, and the record is incomplete).
struct RecordSources {
  SubjectDescriptions descriptions;
  bool descriptionsRead = false;
  std::array<std::optional<PhraseList>, kAreaSlots + 1> phrases;  // by record area 1-17
  bool incomplete = false;
};
// Reads the sources of the record in memory into `sources`. What `sources`
// already holds from an earlier record of the same class (the descriptions
// of the year group, a phrase list) is used as it is, not read again; what
// could not be read is tried again.
void ReadRecordSources(Program& p, RecordSources& sources);
RecordSources ReadRecordSources(Program& p);

// The whole record file of the pupil in the slot, from the class list and
// the pupil record in memory, in the given format. Reads the subject
// descriptions of the class's year group and the phrase lists it needs as
// values (RecordSources), leaving the phrase list and the descriptions held
// as they are. `incomplete` tells whether some of them could not be read
// (the file then ends with a note saying so). `lines`, when given, gets
// every line with its item kind as it was handed to WriteItem. `kept`, when
// given, holds the sources read for the pupils built before (a caller
// that builds the files of a whole class passes the same one for every
// pupil, so that each file is read once) and gets those read now. `room`,
// when given, is a string whose storage the bytes are made in (what it
// holds is dropped), so that a caller making many files grows one.
struct BuiltRecordFile {
  std::string bytes;
  bool incomplete = false;
};
BuiltRecordFile BuildRecordFile(Program& p, int pupilSlot, OutputFormat format,
                                std::vector<std::pair<ItemKind, std::string>>* lines = nullptr,
                                RecordSources* kept = nullptr, std::string* room = nullptr);

// Writes the lines of the record (everything after the Rich Text header)
// into `out`.
void LayOutRecord(Program& p, RecordFileOutput& out, int pupilSlot, const RecordSources& sources);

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
