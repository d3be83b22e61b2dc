/*
 * Connects the lower layers to the shell's dialogs through function hooks stored in the program.
 * RunProgram installs them before StartUp. A shared key arrives with the ScreenKeys of the screen
 * that offered it, and ServeSharedKey picks the dialog from the action and takes the help topic,
 * listing or pupil from those keys. Each hook captures the program by reference, so the program
 * must stay in place for as long as a hook can be called.
 */
#include "shell/ShellHooks.h"

#include "classlist/PupilDetailsForm.h"
#include "help/Help.h"
#include "output/RecordFileWriter.h"
#include "printing/PrintListing.h"
#include "program/Program.h"
#include "screen/Screen.h"
#include "screen/ScreenKeys.h"
#include "settings/OptionDialogs.h"
#include "shell/FileDialogs.h"
#include "shell/HotKeys.h"

namespace pel {

namespace {

// The feature switches the shared keys turn, by their place in the
// settings table.

}  // namespace

void ServeSharedKey(Program& p, SharedAction action, const ScreenKeys& keys) {
  switch (action) {
    case SharedAction::Help: ShowHelp(p, keys.help, keys.helpChoice); break;
    case SharedAction::PrintListing:
      // A screen that offers no listing leaves this unset, and the key then does nothing.
      if (keys.listing) PrintListing(p, keys.listing->kind, keys.listing->context, keys.listing->contextText);
      break;
    case SharedAction::OutputFormat: RecordOutputFormatDialog(p); break;
    case SharedAction::PrinterSetup: PrinterSetupDialog(p); break;
    case SharedAction::WordProcessorDirectory: WordProcessorDirectoryDialog(p); break;
    case SharedAction::RecordFileExtension: RecordFileExtensionDialog(p); break;
    case SharedAction::RecordFileName: RecordFileNameDialog(p, keys.pupil); break;
    case SharedAction::PupilSex: AskPupilSex(p, keys.pupil, false); break;
    case SharedAction::FractionCreation: FeatureSwitchDialog(p, Setting::FractionCreation); break;
    case SharedAction::NameCapitalisation: FeatureSwitchDialog(p, Setting::NameCapitalisation); break;
    case SharedAction::PhraseListCaching: FeatureSwitchDialog(p, Setting::InternalPhraseListCaching); break;
    case SharedAction::NameInsertionFrequency: NameInsertionFrequencyDialog(p); break;
  }
}

void InstallShellHooks(Program& p) {
  p.hooks.serviceTraps = [&p] { ServiceTraps(p); };
  p.hooks.showHelp = [&p](HelpTopic topic, std::string_view choice) { ShowHelp(p, topic, choice); };
  p.hooks.serveSharedKey = [&p](SharedAction action, const ScreenKeys& keys) { ServeSharedKey(p, action, keys); };
  p.dataHooks.repairWordProcessorDirectory = [&p] {
    // Puts back the picture saved before a dialog opened, so that the repair form is not drawn
    // over that dialog's window.
    CopyPage(p, page::kBehindDialog, page::kShown);
    RepairWordProcessorDirectory(p);
  };
  p.dataHooks.askAboutFile = [&p](const FileQuestion& question) { return AskFileDialog(p, question); };
}

}  // namespace pel
