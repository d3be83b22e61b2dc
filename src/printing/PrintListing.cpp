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
#include "screen/Text.h"

namespace pel {

namespace {

constexpr double kReadyWaitSeconds = 10.0;
constexpr double kReadyCodeShownSeconds = 1.5;
constexpr char kEscapeCharacter = 27;
constexpr char kCtrlHCharacter = 8;
constexpr char kCtrlOCharacter = 15;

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

bool IsEscape(const KeyStroke& stroke) { return stroke.ch == kEscapeCharacter || (stroke.ch == 0 && stroke.scan == 1); }

std::string PortName(int port) { return "LPT" + std::to_string(port) + ":"; }

// A printout that did not happen, told in the printer problem's red
// window and waiting for the space bar.
void ShowNotPrinted(Program& p, const std::string& text) {
  CopyPage(p, page::kBehindDialog, page::kShown);
  OpenWindow(p, 4, static_cast<int>(text.size()) + 4, colour::kRed);
  const int row = CursorRow(p);
  const int column = CursorColumn(p);
  Print(p, text);
  Locate(p, row + 1, column);
  WaitForSpacebar(p, HelpTopic::PrinterProblem, true, true);
  SetColour(p, -1, colour::kBlack);
  CopyPage(p, page::kBehindDialog, page::kShown);
}

enum class ReadyWait { Ready, Escaped, TimedOut };

// The on-line wait, for a printer whose status is not the ready code.
ReadyWait WaitUntilReady(Program& p, int port, int& readyCode) {
  ShowOneLineWindow(p, "Please put your printer on-line...", 36);
  FlushKeyboard(p);
  double reference = p.machine.timeOfDay();
  Keyboard& keyboard = p.machine.keyboard;
  for (;;) {
    if (p.printers.status(port) == readyCode) return ReadyWait::Ready;
    if (p.machine.secondsSince(reference) > kReadyWaitSeconds) return ReadyWait::TimedOut;
    p.machine.pump(kKeyPollMilliseconds);  // the status is looked at again after each slice
    p.serviceTraps();
    if (keyboard.empty()) continue;
    const KeyStroke stroke = keyboard.take();
    if (IsEscape(stroke)) return ReadyWait::Escaped;
    if (stroke.ch == kCtrlHCharacter) {
      ShowHelp(p, HelpTopic::PrinterOffLine, "");
      reference = p.machine.timeOfDay();
    } else if (stroke.ch == kCtrlOCharacter) {
      readyCode = p.printers.status(port);
      CopyPage(p, page::kBehindDialog, page::kShown);
      ShowOneLineWindow(p, "Ready code now set to " + NumberText(readyCode) + ".");
      p.settings[Setting::PrinterReady] = NumberText(readyCode);
      p.machine.pause(kReadyCodeShownSeconds);
      reference = p.machine.timeOfDay();
    }
  }
}

// One look while a print command is still taking the printout, a moment
// after it was handed over: a window says that it is being sent; Escape
// gives it up.
bool KeepSending(Program& p, int port, bool& shown) {
  if (!shown) {
    shown = true;
    CopyPage(p, page::kBehindDialog, page::kShown);
    ShowOneLineWindow(p, "Sending the printout to " + PortName(port) + "...  Press Escape to stop.");
  }
  p.machine.pump(kKeyPollMilliseconds);
  p.serviceTraps();
  while (!p.machine.keyboard.empty()) {
    if (IsEscape(p.machine.keyboard.take())) return false;
  }
  return true;
}

}  // namespace

int PrinterPortNumber(const Program& p) {
  const std::string& port = p.settings[Setting::PrinterPort];
  if (port.size() >= 4 && port[3] >= '1' && port[3] <= '3') return port[3] - '0';
  return 1;
}

bool PrinterReadyCheck(Program& p, int port, ListingKind& kind, const std::string& contextText, bool* offLine) {
  if (offLine != nullptr) *offLine = false;
  CopyPage(p, page::kShown, page::kBehindDialog);
  int readyCode = p.settings.number(Setting::PrinterReady);
  if (p.printers.status(port) != readyCode) {
    const ReadyWait wait = WaitUntilReady(p, port, readyCode);
    if (wait != ReadyWait::Ready) {
      if (offLine != nullptr) *offLine = wait == ReadyWait::TimedOut;
      return false;
    }
    CopyPage(p, page::kBehindDialog, page::kShown);
  }
  ShowOneLineWindow(p, "Do you want to print " + Subject(p, kind, contextText) + "? (Y/N)");
  if (AskChoice(p, "YN", QuestionTopic(kind)) != "Y") return false;
  if (kind != ListingKind::PupilRecord) return true;
  CopyPage(p, page::kBehindDialog, page::kShown);
  ShowOneLineWindow(p, "Do you want to include subject descriptions in this printout? (Y/N)", 69);
  const std::string answer = AskChoice(p, "YN", HelpTopic::PrintWithDescriptions);
  if (answer == "Y") kind = ListingKind::PupilRecordWithDescriptions;
  return answer == "Y" || answer == "N";
}

void PrintListing(Program& p, ListingKind kind, int context, const std::string& contextText) {
  const int port = PrinterPortNumber(p);
  // The screen as it was comes back at the end, whatever happened.
  SavedScreen screen(p);
  if (p.printers.destination(port).empty()) {
    CopyPage(p, page::kShown, page::kBehindDialog);
    ShowNotPrinted(p, "No printer is set up for " + PortName(port));
    return;
  }
  bool offLine = false;
  if (!PrinterReadyCheck(p, port, kind, contextText, &offLine)) {
    if (offLine) ShowNotPrinted(p, "The printer did not come on-line: the printout was not printed.");
    return;
  }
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
  Printers::Ending ending = Printers::Ending::Printed;
  bool sendingShown = false;
  const DosError closed =
      p.printers.close(port, [&](double) { return KeepSending(p, port, sendingShown); }, &ending);
  if (closed && out.ok()) {
    if (ending == Printers::Ending::Refused) {
      ShowNotPrinted(p, "The print service refused the printout: it was not printed.");
    } else if (ending != Printers::Ending::Abandoned) {
      const ErrorContextScope closing(p, context::kPrinting);
      HandleFailure(p, closed);
    }
  }
  // A printout that failed may never have reached the printer (a print
  // command hands nothing over when it fails): the style goes out again
  // with the next one.
  if (closed || !out.ok()) p.printing.lastPrintStyle = styleBefore;
}

}  // namespace pel
