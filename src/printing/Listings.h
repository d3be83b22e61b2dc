#pragma once
// The printed listings, one per listing kind. Each prints its lines to an
// open printer output and stops at the next line once a send has failed.

#include <string>

#include "printing/PrintListing.h"

namespace pel {

class PrinterOutput;

// The class list of the current school year.
void PrintClassList(PrinterOutput& out);
// The phrase list of a record area, with its unused phrase letters.
void PrintPhraseList(PrinterOutput& out, int area);
// The record of the pupil in `slot`, titled with `name`; with the year
// group's subject descriptions when `withDescriptions`.
void PrintPupilRecord(PrinterOutput& out, int slot, const std::string& name, bool withDescriptions);
// The adverbs (list 1) or adjectives (list 2) in columns; `word` is
// "Adverb" or "Adjective".
void PrintWordList(PrinterOutput& out, int list, const std::string& word);
void PrintRecordAreas(PrinterOutput& out);
// The subject descriptions of a year group.
void PrintSubjectDescriptions(PrinterOutput& out, const std::string& yearGroup);

// The listing of a kind with its context.
void PrintListingOfKind(PrinterOutput& out, ListingKind kind, int context, const std::string& contextText);

}  // namespace pel
