#pragma once
// A home directory made ready for work: where its drives and printers
// lead (PELHOST.INI, written with the defaults when missing, read at every
// start), and for a new home the directories and starter files the first
// hour needs, so that the first record can be written without a single
// question about a missing directory.

namespace pel {

struct Program;

// Reads the home's PELHOST.INI (the current directory is the home), or
// writes it with the defaults when there is none, and applies it to the
// drives and printers where the environment sets nothing. The home stays
// the current directory.
void UseHomeMapping(Program& p);
// The same without writing: for the commands run without the screen.
void ReadHomeMapping(Program& p);

// For a home that had no settings file before this start (its settings
// now read from the installed defaults): makes the directory of the
// school year in force, PHRASES\ with the starter phrase list of every
// default record area it has no list for, and RECORDS\ for the record
// files, sets the word-processor directory to RECORDS\ and writes the
// settings file. Where no drive reaches the home, a free drive letter is
// given to it (and kept in PELHOST.INI) so that RECORDS\ can be named.
void SetUpNewHome(Program& p);

}  // namespace pel
