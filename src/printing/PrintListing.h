#pragma once
// Printed listings: every screen that can print answers the print request
// by calling PrintListing with the kind of listing and its context.

#include <string>

namespace pel {

struct Program;

enum class ListingKind {
  ClassList = 1,
  PhraseList = 2,                   // context: the record area
  PupilRecord = 3,                  // context: the pupil slot; text: first name, blank, surname
  WordList = 4,                     // context: 1 adverbs, 2 adjectives; text: "Adverb" or "Adjective"
  RecordAreas = 5,
  SubjectDescriptions = 6,          // text: the year group name
  PupilRecordWithDescriptions = 7,  // as PupilRecord
};

void PrintListing(Program& p, ListingKind kind, int context, const std::string& contextText);

}  // namespace pel
