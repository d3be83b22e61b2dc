#pragma once
// REC2_n.DAT, the record of the pupil with record number n, in the school
// year directory:
//   lines 1 to A: item count, entry items (one line per record area)
//   line A + 1:   matters of attendance, number of unauthorised absences
//   line A + 2:   record file name
// A is the number of record areas when the file was written; a file
// written with another number of areas is read by the shape of its lines.

#include <string>

#include "model/PupilRecord.h"

namespace pel {

struct Program;

// "REC2_12.DAT" for record number 12.
std::string PupilRecordFileName(int recordNumber);
// The default record file name: the surname's first six key letters and the
// record number ("SMITH12").
std::string DefaultRecordFileName(const std::string& surname, int recordNumber);

std::string PupilRecordBytes(const PupilRecord& record, int areaCount);
// Area lines are read up to the attendance line, which starts with a text:
// areas the file has no line for are empty, lines beyond areaCount are
// passed over, so the attendance report and the record file name are read
// as themselves however many areas the file was written with. False when
// the file ends in the middle of its data or an entry is damaged; the
// record is then cleared.
bool ParsePupilRecord(const std::string& bytes, int areaCount, PupilRecord& record);

void ClearPupilRecord(PupilRecord& record);
// Makes the record of the pupil in the class list slot the one in memory
// (nothing to do when it already is). False when the school year's
// directory is missing and was not created; the record in memory is then
// as it was.
bool LoadPupilRecord(Program& p, int slot, int schoolYear);
void SavePupilRecord(Program& p, int slot, int schoolYear);
// Saves the record held, when changed, under the school year and record
// number it was loaded for.
void SaveHeldPupilRecord(Program& p);

}  // namespace pel
