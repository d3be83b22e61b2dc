#pragma once
// SET SCHOOL YEAR: choosing the school year the class list and records
// belong to, with the sessions count of each year.

namespace pel {

struct Program;

void SetSchoolYear(Program& p);  // main menu item 1

}  // namespace pel
