/*
 * Holds one table of the screens and one of the keys they share, and acts on those keys while a
 * screen waits for input. ReadScreenKey reads a key, ServeScreenKey looks it up for the current
 * screen through SharedKeyOn, and the action goes to the help viewer or to the shell's hook.
 * Screens see only the keys that were not served. Each key row carries its screens as a bit mask,
 * so offering a key on another screen is a change to the table.
 */
#include "screen/ScreenKeys.h"

#include "screen/KeyInput.h"
#include "screen/ScreenContext.h"

namespace pel {

namespace {

// Joins the screens' bits into one mask; being constexpr, it lets the tables below be built at
// compile time.
constexpr uint32_t On(std::initializer_list<KeyScreen> screens) {
  uint32_t bits = 0;
  for (const KeyScreen s : screens) bits |= ScreenBit(s);
  return bits;
}

using enum KeyScreen;

constexpr KeyScreenUse kScreens[] = {
    {MainMenu, HelpTopic::MainMenu, "main menu"},
    {SetSchoolYear, HelpTopic::SetSchoolYear, "SET SCHOOL YEAR"},
    {ClassListEdit, HelpTopic::ClassListEdit, "class list"},
    {ClassListPupilChoice, HelpTopic::ClassListPupilChoice, "choosing a pupil"},
    {PhraseListAreaChoice, HelpTopic::PhraseListAreaChoice, "choosing an area for its phrases"},
    {PhraseListEdit, HelpTopic::PhraseListEdit, "phrase list"},
    {PhraseChoice, HelpTopic::PhraseChoice, "choosing a phrase"},
    {RecordAreas, HelpTopic::RecordAreas, "a pupil's record areas"},
    {SubjectDescriptionAreas, HelpTopic::SubjectDescriptionAreas, "subject descriptions"},
    {RecordEntryEditor, HelpTopic::RecordEntryEditor, "record entry editor"},
    {WordChooser, HelpTopic::WordInsertion, "word chooser"},
    {SettingsTree, HelpTopic::ChoiceDialogKeys, "settings screens"},
    {RecordFormattingStyles, HelpTopic::RecordFormattingStyles, "record formatting styles"},
    {WritingRecordFile, HelpTopic::WritingRecordFile, "writing a record file"},
};

// One bit for each row of kScreens: 14 rows give 2 to the 14th less 1, 16383. A screen without a
// row there would not be counted in this mask.
constexpr uint32_t kEveryScreen = (uint32_t{1} << std::size(kScreens)) - 1;

// The screens that write record files offer their settings.
constexpr uint32_t kRecordFileScreens =
    On({MainMenu, ClassListEdit, PhraseChoice, RecordAreas, RecordEntryEditor, WordChooser});
// All three are also among the record file screens, so these keys are offered there together with
// the file settings.
constexpr uint32_t kPupilScreens = On({PhraseChoice, RecordAreas, RecordEntryEditor});

constexpr SharedKey kSharedKeys[] = {
    {key::kCtrlH, SharedAction::Help, kEveryScreen, "CTRL + H", "This help", "Ctrl+H", "help on what is shown"},
    {key::kF1, SharedAction::Help, On({MainMenu}), "F1", "This help", "F1", "help on what is shown"},
    {key::kPrintRequest, SharedAction::PrintListing,
     On({ClassListEdit, ClassListPupilChoice, PhraseListAreaChoice, PhraseListEdit, PhraseChoice, RecordAreas,
         SubjectDescriptionAreas, WordChooser}),
     "PRINT-SCREEN", "", "Print Screen", "the printed listing of what is shown"},
    {key::kCtrlF, SharedAction::OutputFormat, kRecordFileScreens | On({SettingsTree, RecordFormattingStyles}),
     "CTRL + F", "Choose the format of word processor files", "Ctrl+F", "the format of record files"},
    {key::kCtrlF, SharedAction::FractionCreation, On({PhraseListEdit, SubjectDescriptionAreas}), "CTRL + F",
     "Switch automatic fraction formatting on or off", "Ctrl+F", "automatic fractions on or off"},
    {key::kCtrlO, SharedAction::PrinterSetup, kEveryScreen & ~ScreenBit(WritingRecordFile), "CTRL + O",
     "Set up your printer", "Ctrl+O", "printer setup"},
    {key::kCtrlW, SharedAction::WordProcessorDirectory, kRecordFileScreens, "CTRL + W",
     "Choose the directory for word processor files", "Ctrl+W", "the directory of record files"},
    {key::kCtrlE, SharedAction::RecordFileExtension, kRecordFileScreens, "CTRL + E",
     "Choose the extension of record files", "Ctrl+E", "the extension of record files"},
    {key::kCtrlN, SharedAction::RecordFileName, kPupilScreens, "CTRL + N",
     "Choose the name of the child's record file", "Ctrl+N", "the name of the pupil's record file"},
    {key::kCtrlN, SharedAction::NameCapitalisation, On({ClassListEdit}), "CTRL + N",
     "Switch automatic name formatting on or off", "Ctrl+N", "automatic name capitals on or off"},
    {key::kCtrlS, SharedAction::PupilSex, kPupilScreens, "CTRL + S",
     "Tell the program whether the child is a boy or a girl", "Ctrl+S", "whether the pupil is a boy or a girl"},
    {key::kCtrlI, SharedAction::PhraseListCaching, On({MainMenu}), "CTRL + I",
     "Switch the keeping of phrase lists in memory on or off (takes effect the next time you start)", "Ctrl+I",
     "keeping phrase lists in memory on or off"},
    {key::kCtrlI, SharedAction::NameInsertionFrequency, On({RecordEntryEditor}), "CTRL + I",
     "How often the child's name replaces he or she", "Ctrl+I", "how often the name replaces he or she"},
};

}  // namespace

std::span<const KeyScreenUse> KeyScreens() { return kScreens; }

std::span<const SharedKey> SharedKeys() { return kSharedKeys; }

// Both key and screen must match: Ctrl+F on PhraseListEdit passes over the output format row and
// finds fraction creation. The result points into the static table, so the caller does not own it;
// it is null when the screen does not offer the key.
const SharedKey* SharedKeyOn(KeyScreen screen, int key) {
  for (const SharedKey& shared : kSharedKeys) {
    if (shared.key == key && (shared.screens & ScreenBit(screen)) != 0) return &shared;
  }
  return nullptr;
}

bool ServeScreenKey(ScreenContext& p, const ScreenKeys& keys, int key) {
  const SharedKey* shared = SharedKeyOn(keys.screen, key);
  if (shared == nullptr) return false;
  if (shared->action == SharedAction::Help) {
    // Help goes through the context and not the shared key hook, so it still answers with a beep
    // when no help viewer is installed.
    p.showHelp(keys.help, keys.helpChoice);
  } else if (p.hooks.serveSharedKey) {
    p.hooks.serveSharedKey(shared->action, keys);
  }
  // The key counts as served even when no hook is installed, so the screen does not go on to treat
  // it as input of its own.
  return true;
}

int ReadScreenKey(ScreenContext& p, const ScreenKeys& keys) {
  // Keys already waiting are kept: a terminal delivers keys typed quickly
  // (two digits of an area number, Delete Delete Insert) together, and each
  // must count. Letters are raised as the screens compare capitals.
  const int key = ReadRaisedKey(p);
  // 0 can stand for a served key because ReadKey goes on waiting until it has a code other than 0.
  // A caller that gets 0 has nothing to handle and can read again.
  return ServeScreenKey(p, keys, key) ? 0 : key;
}

}  // namespace pel
