#pragma once
// Printed listings: every screen that can print answers the print request
// by calling PrintListing with the kind of listing and its context.

#include <string>

#include "screen/ListingKind.h"

namespace pel {

struct Program;

// Prints one listing on the port of PrinterPort: the readiness wait and the
// question first, then the print style code (once a run, and again after
// it changes), draft on, the listing, a form feed and draft off. A printer
// error shows the printer message and stops the listing; nothing is sent
// when the printer does not become ready or the teacher declines. A port
// without a destination says "No printer is set up for LPTn:", a printer
// that stayed off-line through the wait and a job the print service
// refused say that the printout was not printed, and a print command still
// taking the printout after a moment shows that it is being sent, until
// it ends or Escape gives it up.
void PrintListing(Program& p, ListingKind kind, int context, const std::string& contextText);

// The readiness wait and the questions. Copies the screen to page 1. While
// the port's status differs from the ready code (PrinterReady) the wait
// window stays up for at most 10 seconds from the start, a help display or
// a new ready code; Escape ends it, Ctrl+H shows help and Ctrl+O takes the
// status as the ready code. A ready printer gets the question "Do you want
// to print ...? (Y/N)"; for a pupil's record a second question may turn
// `kind` into the record with subject descriptions. True for go ahead;
// `offLine`, when given, is set when the wait ran out without the printer.
bool PrinterReadyCheck(Program& p, int port, ListingKind& kind, const std::string& contextText,
                       bool* offLine = nullptr);

// The port number of PrinterPort ("LPT2:" gives 2); 1 when it names none.
int PrinterPortNumber(const Program& p);

}  // namespace pel
