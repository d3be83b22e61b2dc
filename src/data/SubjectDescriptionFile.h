#pragma once
// PHRASES\DESCRPxx.DAT, the subject descriptions of one year group: one text
// field line per record area up to the last area with a description.

#include <string>

#include "model/SubjectDescriptions.h"

namespace pel {

struct Program;

// "DESCRPY3.DAT" for "Year 3", "DESCRPRN.DAT" for "Reception", "DESCRPNY.DAT"
// for "Nursery", "DESCRP.DAT" for any other name.
std::string SubjectDescriptionFileName(const std::string& yearGroup);

std::string SubjectDescriptionBytes(const SubjectDescriptions& set, int areaCount);
// False when the file ends in the middle of its data; the texts are then
// cleared.
bool ParseSubjectDescriptions(const std::string& bytes, int areaCount, SubjectDescriptions& set);

void ClearSubjectDescriptions(SubjectDescriptions& set);
// Makes the subject descriptions of the year group the ones in memory
// (nothing to do when they already are). False when the phrase directory
// is missing and was not created; the descriptions in memory are then as
// they were.
bool LoadSubjectDescriptions(Program& p, const std::string& yearGroup);
// The subject descriptions of the year group as a value, for a reader that
// must leave the set held alone (the record file writer): the set held when
// it is that year group's, else the file, with the same dialogs as a load.
// False when it cannot be read.
bool SubjectDescriptionsOf(Program& p, const std::string& yearGroup, SubjectDescriptions& set);
void SaveSubjectDescriptions(Program& p, const std::string& yearGroup);

}  // namespace pel
