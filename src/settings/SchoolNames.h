#pragma once
// The teacher's name and the school name printed on the records. They are
// kept between runs in a small file of their own in the home directory,
// PELNAMES.DAT, one field line of two quoted texts, so that the settings
// file keeps exactly its listed content. The teacher sets them on the
// main menu with Ctrl+T.

#include <string>
#include <string_view>

namespace pel {

struct Program;

inline constexpr const char* kSchoolNamesFileName = "PELNAMES.DAT";
constexpr int kTeacherNameLength = 32;
constexpr int kSchoolNameLength = 52;

// Reads the names when the file has some; a missing file leaves them empty.
void ReadSchoolNames(Program& p);
// Writes the file anew (complete before it replaces the old one). Returns
// true when it was written.
bool WriteSchoolNames(Program& p);

// The file's content, and taking it apart: false when it is damaged (cut
// short); what could be read is applied, cut to the lengths above.
std::string SchoolNamesText(const Program& p);
bool ApplySchoolNamesText(Program& p, std::string_view bytes);

// The form of Ctrl+T on the main menu: both names in one form; the names
// are stored at once when the form is completed.
void SchoolNamesForm(Program& p);

}  // namespace pel
