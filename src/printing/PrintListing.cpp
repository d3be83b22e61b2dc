#include "printing/PrintListing.h"

#include "help/Help.h"
#include "printing/Listings.h"
#include "printing/PrinterOutput.h"
#include "program/Program.h"
#include "rendering/EntryRendering.h"
#include "screen/ErrorHandling.h"
#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"

namespace pel {

namespace {

constexpr double kReadyWaitSeconds = 10.0;
constexpr double kReadyCodeShownSeconds = 1.5;
constexpr double kSecondsPerDay = 86400.0;
constexpr char kEscapeCharacter = 27;
constexpr char kCtrlHCharacter = 8;
constexpr char kCtrlOCharacter = 15;

std::string LowerLetters(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// What the question asks to print.
std::string Subject(Program& p, ListingKind kind, const std::string& contextText) {
  switch (kind) {
    case ListingKind::ClassList: return "the class list for" + p.startup.schoolYearText;
    case ListingKind::PhraseList: return "the current phrase list";
    case ListingKind::PupilRecord:
    case ListingKind::PupilRecordWithDescriptions: return PossessiveOf(p, contextText) + " record";
    case ListingKind::WordList: return "the " + LowerLetters(contextText) + " list";
    case ListingKind::RecordAreas: return "the record areas";
    case ListingKind::SubjectDescriptions: return "the " + LowerLetters(contextText) + " subject descriptions";
  }
  return std::string();
}

HelpTopic QuestionTopic(ListingKind kind) {
  if (kind == ListingKind::PupilRecordWithDescriptions) return HelpTopic::PrintPupilRecord;
  return TopicOfNumber(42 + static_cast<int>(kind));
}

// One line in a window of height 3 just wide enough for it.
void ShowOneLineWindow(Program& p, const std::string& text, int width = 0) {
  OpenWindow(p, 3, width > 0 ? width : static_cast<int>(text.size()) + 2, colour::kBrown);
  Print(p, text);
}

double SecondsSince(Program& p, double reference) {
  double elapsed = p.machine.timeOfDay() - reference;
  if (elapsed < 0) elapsed += kSecondsPerDay;  // past midnight
  return elapsed;
}

// The on-line wait, for a printer whose status is not the ready code.
// True when it became ready.
bool WaitUntilReady(Program& p, int port, int& readyCode) {
  ShowOneLineWindow(p, "Please put your printer on-line...", 36);
  FlushKeyboard(p);
  double reference = p.machine.timeOfDay();
  Keyboard& keyboard = p.machine.keyboard;
  for (;;) {
    if (p.printers.status(port) == readyCode) return true;
    if (SecondsSince(p, reference) > kReadyWaitSeconds) return false;
    p.machine.pump(kKeyPollMilliseconds);  // the status is looked at again after each slice
    p.serviceTraps();
    if (keyboard.empty()) continue;
    const KeyStroke stroke = keyboard.take();
    if (stroke.ch == kEscapeCharacter || (stroke.ch == 0 && stroke.scan == 1)) return false;
    if (stroke.ch == kCtrlHCharacter) {
      ShowHelp(p, HelpTopic::PrinterOffLine, "");
      reference = p.machine.timeOfDay();
    } else if (stroke.ch == kCtrlOCharacter) {
      readyCode = p.printers.status(port);
      CopyPage(p, 1, 0);
      ShowOneLineWindow(p, "Ready code now set to " + NumberText(readyCode) + ".");
      p.settings[Setting::PrinterReady] = NumberText(readyCode);
      p.machine.pause(kReadyCodeShownSeconds);
      reference = p.machine.timeOfDay();
    }
  }
}

}  // namespace

int PrinterPortNumber(const Program& p) {
  const std::string& port = p.settings[Setting::PrinterPort];
  if (port.size() >= 4 && port[3] >= '1' && port[3] <= '3') return port[3] - '0';
  return 1;
}

bool PrinterReadyCheck(Program& p, int port, ListingKind& kind, const std::string& contextText) {
  CopyPage(p, 0, 1);
  int readyCode = p.settings.number(Setting::PrinterReady);
  if (p.printers.status(port) != readyCode) {
    if (!WaitUntilReady(p, port, readyCode)) return false;
    CopyPage(p, 1, 0);
  }
  ShowOneLineWindow(p, "Do you want to print " + Subject(p, kind, contextText) + "? (Y/N)");
  if (AskChoice(p, "YN", QuestionTopic(kind)) != "Y") return false;
  if (kind != ListingKind::PupilRecord) return true;
  CopyPage(p, 1, 0);
  ShowOneLineWindow(p, "Do you want to include subject descriptions in this printout? (Y/N)", 69);
  const std::string answer = AskChoice(p, "YN", HelpTopic::PrintWithDescriptions);
  if (answer == "Y") kind = ListingKind::PupilRecordWithDescriptions;
  return answer == "Y" || answer == "N";
}

void PrintListing(Program& p, ListingKind kind, int context, const std::string& contextText) {
  const int port = PrinterPortNumber(p);
  // The screen as it was comes back at the end, whatever happened.
  SavedScreen screen(p);
  if (!PrinterReadyCheck(p, port, kind, contextText)) return;
  p.machine.present();  // the screen as it is, while the printout is sent
  ErrorContextScope printing(p, context::kPrinting);
  p.printers.setLineWidth(port, p.settings.number(Setting::PageWidth));
  // A printer behind the print service takes plain text: the dot-matrix
  // codes would only print as rubbish there.
  const bool codes = !p.printers.printsText(port);
  PrinterOutput out(p, port);
  const std::string& style = p.settings[Setting::PrintStyle];
  const std::string styleBefore = p.printing.lastPrintStyle;
  if (codes && !style.empty() && style != p.printing.lastPrintStyle) {
    p.printing.lastPrintStyle = style;
    out.send(DecodePrinterCodes(style));
  }
  if (codes) out.send(DecodePrinterCodes(p.settings[Setting::DraftOn]));
  PrintListingOfKind(out, kind, context, contextText);
  if (out.ok()) out.send("\f" + (codes ? DecodePrinterCodes(p.settings[Setting::DraftOff]) : std::string()));
  // The end of the output is where a print command hands the job over,
  // so its failure is the printer's too, unless one was already shown.
  const DosError closed = p.printers.close(port);
  if (closed && out.ok()) {
    const ErrorContextScope closing(p, context::kPrinting);
    HandleFailure(p, closed);
  }
  // A printout that failed may never have reached the printer (a print
  // command hands nothing over when it fails): the style goes out again
  // with the next one.
  if (closed || !out.ok()) p.printing.lastPrintStyle = styleBefore;
}

}  // namespace pel
