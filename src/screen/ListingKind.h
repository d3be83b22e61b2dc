#pragma once
// The printed listings a screen can ask for with the print request (Print
// Screen), with what each takes as its context.

namespace pel {

enum class ListingKind {
  ClassList = 1,
  PhraseList = 2,                   // context: the record area
  PupilRecord = 3,                  // context: the pupil slot; text: first name, blank, surname
  WordList = 4,                     // context: 1 adverbs, 2 adjectives; text: "Adverb" or "Adjective"
  RecordAreas = 5,
  SubjectDescriptions = 6,          // text: the year group name
  PupilRecordWithDescriptions = 7,  // as PupilRecord
};

}  // namespace pel
