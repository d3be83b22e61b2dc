#pragma once
// The subject descriptions of a year group: one free text per record area.

#include <string>

namespace pel {

struct Program;

// The operations the record area list offers in its description mode.
void EditSubjectDescription(Program& p, int area, const std::string& yearGroupName);
void DeleteSubjectDescription(Program& p, int area, const std::string& yearGroupName);
void CopySubjectDescription(Program& p, int area, const std::string& yearGroupName);

}  // namespace pel
