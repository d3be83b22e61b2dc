#pragma once
// CLIST.DAT, the class list of one school year, in the school year
// directory -YY\:
//   line 1:  next record number, sessions count of the year, year group
//   line 2…: record number, surname, first name, sex code, date of birth
// one line per occupied slot, at most 34.

#include <string>

#include "model/ClassList.h"

namespace pel {

struct Program;

// "-99\" for 99 (1998-99), "-00\" for 100, "-07\" for 107.
std::string SchoolYearDirectory(int schoolYear);

// The file's contents for the list, double quotes in names stored as
// character 240.
std::string ClassListBytes(const ClassList& list, int schoolYear);
// Reads the file's contents into list (slots, next record number, year
// group and the sessions count of schoolYear). False when the file ends in
// the middle of its data or is otherwise damaged; list is then cleared.
// Pupils whose record number is below 1 or that of an earlier pupil get
// the next free number, and the list is then marked changed.
bool ParseClassList(const std::string& bytes, int schoolYear, ClassList& list);

void ClearClassList(ClassList& list);
// Makes the class list of the school year the one in memory (nothing to do
// when it already is). False when its directory is missing and was not
// created; the list in memory is then as it was.
bool LoadClassList(Program& p, int schoolYear);
void SaveClassList(Program& p, int schoolYear);
// The sessions count the class list file of a school year holds, read
// without touching the list in memory or creating anything: 0 when the
// year has no directory or no readable list.
int SessionsInClassListFile(Program& p, int schoolYear);

}  // namespace pel
