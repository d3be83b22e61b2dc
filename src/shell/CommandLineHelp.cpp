/*
 * Writes the version line and the help text to a stream the caller chooses. The help is one fixed
 * block of text followed by two lists worked out for this run: the directories behind the DOS
 * drives, taken from the DosFiles object, and the destinations of the three printer ports, taken
 * from the Printers object. Both objects are only read, so they must be set up before the call, or
 * the lists will not show what the run really uses. A fixed paragraph on exit statuses closes the
 * text.
 */
#include "shell/CommandLineHelp.h"

#include <ostream>

#include "screen/platform/DosFiles.h"
#include "screen/platform/Printers.h"

namespace pel {

// The version is streamed as a value of its own, so the line reads "PELMORIN version " and then
// whatever PELMORIN_VERSION holds. The line ends with a newline but is not flushed; that is left
// to the owner of the stream.
void PrintVersion(std::ostream& out) { out << "PELMORIN version " << PELMORIN_VERSION << "\n"; }

// The output order is fixed by the text itself: the long literal ends with the heading of the
// drive list, so the drive loop must follow it directly, and anything printed in between would
// land under that heading. Nothing is returned and the stream state is not tested, so a caller
// that cares about a failed write must look at the stream afterwards.
void PrintCommandLineHelp(std::ostream& out, const DosFiles& dos, const Printers& printers) {
  // Adjacent literals are joined with nothing between them, so each needs its own \n, or two help
  // lines run together. Quotes and backslashes are escaped: /DC:\\REPORTS prints with one
  // backslash. The bytes \xc2\xa3 are the pound sign in UTF-8; a hex escape takes in all hex
  // digits that follow, and here the space ends it. Limits, file names and exit statuses are typed
  // in, not computed, so they must be changed by hand along with the code they describe. The
  // --export usage is also repeated in RunExportCommand.
  out << "Usage: pelmorin [/A] [/B] [/C] [/D<directory>] [/E] [/H<directory>] [/M] [/W]\n"
         "       pelmorin --export [/D<directory>] [--year NN] [--overwrite] [--one-file NAME]\n"
         "                [--utf8 | --pdf]\n"
         "       pelmorin --import-class FILE.csv [--year NN] [/D<directory>]\n"
         "       pelmorin --review [/D<directory>] [--year NN] [--review-file NAME]\n"
         "       pelmorin --keys | --help | --version\n"
         "\n"
         "PELMORIN writes the National Curriculum records of a primary class.\n"
         "\n"
         "Switches (upper or lower case, in any order; a later one overrides an earlier one):\n"
         "  /A             use the alternative colour scheme after the title screen\n"
         "  /B             black and white display (no colour palettes)\n"
         "  /C             colour display, whatever the display reports\n"
         "  /D<directory>  home directory for the data, in place of PELDIR (for example /DC:\\REPORTS)\n"
         "  /E             run even when no colour display is detected\n"
         "  /H<directory>  where to look first for the help file PELM_V22.HLP\n"
         "  /M             show the memory report on the title screen\n"
         "  /W             write PELM_V22.INI with the built-in defaults and the 16 default\n"
         "                 record areas into the home directory, then end\n"
         "  --export       write the record file of every pupil of the class list, without the\n"
         "                 screen, as the record screens would: in the format and to the\n"
         "                 word-processor directory of the settings. A progress bar on a\n"
         "                 terminal, one line per file otherwise (DOS paths with the paths of\n"
         "                 this system beside them); exit status 1 when any pupil failed, 2\n"
         "                 when it could not start (no home directory, no word-processor\n"
         "                 directory, the home directory in use by a running copy). With it:\n"
         "    --year NN      the school year ending in NN (27 or 2027 for 2026-27); without\n"
         "                   it the school year of today's date\n"
         "    --overwrite    replace record files that already exist (they are kept otherwise)\n"
         "    --one-file NAME  the whole class in one document NAME instead: Rich Text with a\n"
         "                   page break between the pupils, text with a form feed. NAME is kept\n"
         "                   as given in capitals (class.rtf writes CLASS.RTF); without an\n"
         "                   extension it gets RecordFileExtension. At most 8 characters and\n"
         "                   an extension of 3\n"
         "    --utf8         the text formats (ASCII Text, ANSI Text) in UTF-8 with line feeds,\n"
         "                   for reading on this system; Rich Text is written as always\n"
         "    --pdf          PDF files (NAME.PDF by the record file name; with --one-file the\n"
         "                   class in one PDF, .PDF without an extension), made from the Rich\n"
         "                   Text files by LibreOffice (libreoffice-writer-nogui) run with a\n"
         "                   profile of its own, so an open LibreOffice is not disturbed\n"
         "  --import-class FILE.csv\n"
         "                 add the pupils of a CSV file exported by the school's information\n"
         "                 system to the class list of the school year (--year NN as above):\n"
         "                 a header row naming Surname or Legal Surname, Forename, Preferred\n"
         "                 Forename or First Name, and Date of Birth or DOB, Gender or Sex (any\n"
         "                 order and case); commas or semicolons; UTF-8 or Windows-1252. Names\n"
         "                 are tidied as the pupil form does, dates may be dd/mm/yyyy,\n"
         "                 yyyy-mm-dd or dd-mm-yy, sex M, F, Male or Female (else asked\n"
         "                 later). A pupil listed already with the same date of birth is kept;\n"
         "                 rows that cannot be taken are listed by line (exit status 1); a\n"
         "                 class that would pass 34 pupils takes none. Writes only CLIST.DAT.\n"
         "  --review       review the class's records before they go home: the areas each\n"
         "                 pupil has no entry in and a missing attendance report; the phrases\n"
         "                 more than half of the class uses and texts that are the same word\n"
         "                 for word; words of the phrase banks, subject descriptions and word\n"
         "                 lists the British English dictionary does not know (hunspell-en-gb;\n"
         "                 pupils', school and teacher names are not reported); sentences that\n"
         "                 start with a small letter. Exit status 0 when it finds nothing, 1\n"
         "                 when it finds something, 2 when it cannot run. With it:\n"
         "    --review-file NAME  also write the review as the UTF-8 text file NAME (as for\n"
         "                   --one-file; .TXT without an extension) in the word-processor\n"
         "                   directory\n"
         "  --keys         show the key codes the program receives for each key pressed\n"
         "                 (Escape twice ends it)\n"
         "  --help         this text\n"
         "  --version      the version\n"
         "\n"
         "Environment:\n"
         "  PELDIR                the home directory: the settings file, the reference data and\n"
         "                        the class, phrase and record files are kept there. A DOS path\n"
         "                        (D:\\SCHOOL, or D: for the current directory of drive D:) or a\n"
         "                        directory of this system (/home/me/reports). Without it the\n"
         "                        program works in the directory it was started in.\n"
         "  PELMORIN_DRIVE_A ... PELMORIN_DRIVE_Z\n"
         "                        the directory of this system that each DOS drive stands for;\n"
         "                        C: is your home directory unless set. Paths typed in the\n"
         "                        program cannot leave the drives.\n"
         "  PELMORIN_LPT1 ... PELMORIN_LPT3\n"
         "                        where each printer port prints: \"|command\" pipes the output to\n"
         "                        a print command as plain text (for example \"|lp -d office\"),\n"
         "                        \"raw|command\" pipes it byte for byte (a raw queue), a path\n"
         "                        appends it to a file or device, \"cups:office\" is the print\n"
         "                        service's printer office and \"cups\" its default printer.\n"
         "                        They win over the home's PELHOST.INI, which the first start\n"
         "                        writes with the defaults (C: your home directory, LPT1=cups).\n"
         "                        Without either, LPT1: uses the system's default printer when\n"
         "                        there is one.\n"
         "  PELMORIN_DATA         the data a new home is furnished from (default: the installed\n"
         "                        data; scripts/run.sh names the build's share/)\n"
         "  PELMORIN_DICTIONARY_DIR\n"
         "                        where --review looks for the en_GB dictionary (only there);\n"
         "                        without it the system's dictionary directories\n"
         "  PELMORIN_SOFFICE      the LibreOffice program --pdf runs (default: soffice on the PATH)\n"
         "  PELMORIN_COLOURS      24bit, 256 or 16: the colours the terminal is sent\n"
         "\n"
         "Keys: Ctrl+H gives help on every screen; on the main menu Ctrl+T sets the school name,\n"
         "printed on the records, and the teacher's name, which is only the author of Rich Text\n"
         "record files. Ctrl+X switches the colour scheme and Ctrl+P shows the title screen\n"
         "anywhere; Print Screen (or Ctrl+Alt+P) prints the lists.\n"
         "\n"
         "Formats: Rich Text is the one Linux word processors read with accents, \xc2\xa3 and curly\n"
         "quotes right; DOS text is code page 437 and Windows text Windows-1252.\n"
         "\n"
         "Drives for this run:\n";
  // Drives are listed in the order drives() gives them. When none has a directory the heading
  // stands with nothing beneath it, unlike the printer list, which then says "none".
  for (const auto& [letter, directory] : dos.drives()) {
    // An empty directory marks a letter that stands for nothing in this run, and the letter is
    // left out instead of being shown with a blank. Letter C with /home/me prints as "  C:
    // /home/me".
    if (!directory.empty()) out << "  " << letter << ":  " << directory << "\n";
  }
  out << "Printers for this run:\n";
  // Remembers whether at least one port printed a line, since the loop passes over ports without a
  // destination and the list could otherwise end up empty without a word.
  bool any = false;
  // Ports count from 1 because the same number is handed to destination() and printed after "LPT".
  // The upper limit of 3 matches PELMORIN_LPT1 to PELMORIN_LPT3 in the text above; a further port
  // would need both changed.
  for (int port = 1; port <= 3; ++port) {
    // Kept in a local because it is used twice, for the empty test and for the output, so both see
    // the same answer from one call.
    const std::string destination = printers.destination(port);
    // A port without a destination is skipped before the flag is set. With only port 2 set up, the
    // list is the single LPT2 line and "none" is not printed.
    if (destination.empty()) continue;
    out << "  LPT" << port << ":  " << destination << "\n";
    any = true;
  }
  if (!any) out << "  none\n";
  // This paragraph cannot be part of the long literal, because the two computed lists stand
  // between them. Its leading \n makes the blank line after the printer list, whether that ended
  // with a port or with "none". The --export remark has to agree with the return values of
  // RunExportCommand, which gives 0 only when no file reported a problem.
  out << "\nThe program ends with exit status 0, also after an error it has shown; 1 when it has no\n"
         "terminal to run in or one that cannot place its cursor (TERM=dumb), or after a signal\n"
         "when not all work could be saved (--export: 0 when every file was written).\n";
}

}  // namespace pel
