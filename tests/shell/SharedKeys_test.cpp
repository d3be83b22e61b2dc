// The shared keys: which screen, in which mode, serves which of them and
// with what (help topic, listing, pupil), the dialog each opens, and the
// README's key list and the help file's key lines held to the table.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "classlist/ClassListScreen.h"
#include "classlist/SetSchoolYearScreen.h"
#include "composition/RecordAreaScreen.h"
#include "composition/RecordEntryEditor.h"
#include "composition/WordInsertionDialog.h"
#include "data/ClassListFile.h"
#include "data/DataHome.h"
#include "data/PhraseListFile.h"
#include "data/PupilRecordFile.h"
#include "data/WordLists.h"
#include "editors/PhraseListScreen.h"
#include "model/SettingsSchema.h"
#include "rendering/PhraseLetters.h"
#include "screen/KeyInput.h"
#include "screen/ScreenKeys.h"
#include "settings/RecordFormatCustomisation.h"
#include "shell/HotKeys.h"
#include "shell/MainMenu.h"
#include "shell/ShellHooks.h"
#include "shell/Startup.h"

namespace pel {
namespace {

// School year 2026-27 with a class (year group, sessions, two pupils), the
// first pupil's record and the first area's phrase list held, two words in
// each word list and the default settings and areas.
struct KeysHome : testing::DataHome {
  // Defaults go in first because the settings below them override single entries. The year, the
  // class list and the held record have to agree with one another, since the expected rows further
  // down quote this data back, such as 'Zoe Adams' and pupil 2.
  KeysHome() {
    Program& p = program;
    InstallDefaultSettings(p.settings);
    InstallDefaultAreas(p.settings);
    p.settings[Setting::RecordEntryRows] = "25";
    p.settings[Setting::PhraseListEndFinder] = "Off";
    p.settings[Setting::ClassListEndFinder] = "Off";
    // A school year is held as the year it ends in, counted from 1900: 2026-27 ends in 2027, so it
    // is 127. The class list, its sessions, the last shown year and the record's key use the same
    // number.
    p.startup.schoolYear = 127;
    p.startup.schoolYearText = SchoolYearText(127);
    ClearClassList(p.classList);
    p.classList.year = 127;
    p.classList.yearGroup = "Year 3";
    p.classList.sessions[127] = 190;
    // Numbers 1 and 2 are taken by the two pupils below, so 3 is the next free one.
    p.classList.nextRecordNumber = 3;
    p.classList.slot(1) = {1, "Adams", "Zoe", "F", ""};
    p.classList.slot(2) = {2, "Smith", "Tom", "M", ""};
    p.classListScreen.lastShownYear = 127;
    ClearPhraseList(p.phraseList);
    p.phraseList.area = 1;
    p.phraseList.phrase(1) = "$+2 listens carefully.";
    AddWord(p.reference, kAdverbList, "carefully");
    AddWord(p.reference, kAdverbList, "quietly");
    AddWord(p.reference, kAdjectiveList, "able");
    AddWord(p.reference, kAdjectiveList, "bright");
    ClearPupilRecord(p.record);
    // The key pairs the school year with pupil number 1, which makes the held record that of Zoe
    // Adams. Tom Smith, pupil 2, has no record held here.
    p.record.key = std::pair{127, 1};
    p.record.recordFileName = "ADAMS1";
    // The directory of a school year is named after the end of its text: 2026-27 gives "-27".
    mkdir("-27");
    InstallHotKeys(p);
  }
  // Records what the shared keys ask for instead of opening it.
  void recordServing() {
    // Help has its own hook and so never passes through serveSharedKey; it is told apart by its
    // topic number alone. Both hooks capture this, so the home has to outlive the screen run that
    // calls them.
    program.hooks.showHelp = [this](HelpTopic topic, std::string_view) {
      served.push_back("help " + std::to_string(static_cast<int>(topic)));
    };
    program.hooks.serveSharedKey = [this](SharedAction action, const ScreenKeys& keys) {
      std::string what = ActionName(action);
      // A listing is optional in ScreenKeys. If a screen served PrtSc without one, the entry would
      // be a bare "print", which matches no expected row.
      if (action == SharedAction::PrintListing && keys.listing) {
        what += " " + std::to_string(static_cast<int>(keys.listing->kind)) + " " +
                std::to_string(keys.listing->context) + " '" + keys.listing->contextText + "'";
      }
      // The pupil is noted just for the two actions that concern one, so the other entries stay
      // the same whichever pupil the screen is about.
      if (action == SharedAction::RecordFileName || action == SharedAction::PupilSex) {
        what += " pupil " + std::to_string(keys.pupil);
      }
      served.push_back(what);
    };
  }
  // These words are matched literally by the expected rows, so a change here needs the same change
  // there. The switch has no default, which lets the compiler warn of a new action without a case.
  static std::string ActionName(SharedAction action) {
    switch (action) {
      case SharedAction::Help: return "help";
      case SharedAction::PrintListing: return "print";
      case SharedAction::OutputFormat: return "format";
      case SharedAction::PrinterSetup: return "printer";
      case SharedAction::WordProcessorDirectory: return "directory";
      case SharedAction::RecordFileExtension: return "extension";
      case SharedAction::RecordFileName: return "file name";
      case SharedAction::PupilSex: return "sex";
      case SharedAction::FractionCreation: return "fractions";
      case SharedAction::NameCapitalisation: return "capitals";
      case SharedAction::PhraseListCaching: return "caching";
      case SharedAction::NameInsertionFrequency: return "name frequency";
    }
    return "?";
  }
  bool shows(const std::string& text) const { return dump().find(text) != std::string::npos; }
  // Entries in the order they were asked for. A fresh home starts with none.
  std::vector<std::string> served;
};

// How each screen is opened on the home and left again.
struct ScreenRun {
  KeyScreen screen;
  // Opens the screen and returns once it has been left, so the keys must be queued on the console
  // before this is called.
  std::function<void(Program&)> run;
  const char* leave;  // the keys that leave it from where a shared key left it
};

// One row for a screen and mode together, so the same function appears several times with
// different arguments. A new row also needs an entry in the expected map of the test below, where
// a missing one makes at() throw.
const ScreenRun kRuns[] = {
    {KeyScreen::MainMenu, [](Program& p) { MainMenu(p); }, "Esc 7"},
    {KeyScreen::SetSchoolYear, [](Program& p) { SetSchoolYear(p); }, "Esc Esc"},
    {KeyScreen::ClassListEdit,
     [](Program& p) {
       int slot = 1, key = 0;
       ClassListScreen(p, ClassListMode::Edit, slot, key);
     },
     "Esc Esc"},
    {KeyScreen::ClassListPupilChoice,
     [](Program& p) {
       int slot = 1, key = 0;
       ClassListScreen(p, ClassListMode::Choose, slot, key);
     },
     "Esc Esc"},
    {KeyScreen::PhraseListAreaChoice,
     [](Program& p) {
       int selected = 1;
       RecordAreaScreen(p, RecordAreaMode::Phrase, 0, "", selected);
     },
     "Esc"},
    {KeyScreen::PhraseListEdit,
     [](Program& p) {
       int slot = 1;
       PhraseListScreen(p, PhraseListMode::Edit, 1, 0, slot);
     },
     "Esc Esc"},
    {KeyScreen::PhraseChoice,
     [](Program& p) {
       int slot = 1;
       // The 1 and 2 are the area and the pupil. They come back in the expected row as the
       // listing's context, "print 2 1 ''", and as "file name pupil 2". The edit run above passes
       // 0 for the pupil and is expected to offer no pupil keys.
       PhraseListScreen(p, PhraseListMode::Choose, 1, 2, slot);
     },
     "Esc"},
    {KeyScreen::RecordAreas,
     [](Program& p) {
       int selected = 1;
       RecordAreaScreen(p, RecordAreaMode::Record, 1, "", selected);
     },
     "Esc"},
    {KeyScreen::SubjectDescriptionAreas,
     [](Program& p) {
       int selected = 1;
       // No pupil here: the year group passed in is what the listing must carry as its text, 'Year
       // 3'.
       RecordAreaScreen(p, RecordAreaMode::Description, 0, "Year 3", selected);
     },
     "Esc"},
    {KeyScreen::RecordEntryEditor, [](Program& p) { RecordEntryEditor(p, 1, 2, "TOM SMITH"); }, "Esc"},
    {KeyScreen::WordChooser,
     [](Program& p) {
       // The ^AV code in the copy is what brings up the adverbs, hence 'Adverb' in the expected
       // listing.
       std::string copy = "Tom works ^AV.";
       WordInsertionDialog(p, copy, "Tom Smith");
     },
     "Space Enter"},
    {KeyScreen::SettingsTree, [](Program& p) { EditRecordContentOptions(p); }, "Esc"},
    {KeyScreen::RecordFormattingStyles, [](Program& p) { StylesScreen(p); }, "Esc"},
};

// Every screen x every shared key: what is served, "" where the key is
// not a shared key of that screen (the screen then has it, or nobody).
// Help is "help <topic>"; the listing is "print <kind> <context> '<text>'".
TEST(SharedKeys, EachScreenAndModeServesItsOwnSet) {
  const std::vector<std::string> keys = {"Ctrl+H", "F1",     "PrtSc",  "Ctrl+F", "Ctrl+O",
                                         "Ctrl+W", "Ctrl+E", "Ctrl+N", "Ctrl+S", "Ctrl+I"};
  // The numbers are the enumerators of HelpTopic and ListingKind cast to int, so renumbering
  // either enum breaks these rows even when the screens still behave the same.
  const std::map<KeyScreen, std::map<std::string, std::string>> expected = {
      {KeyScreen::MainMenu,
       {{"Ctrl+H", "help 1"}, {"F1", "help 1"}, {"Ctrl+F", "format"}, {"Ctrl+O", "printer"},
        {"Ctrl+W", "directory"}, {"Ctrl+E", "extension"}, {"Ctrl+I", "caching"}}},
      {KeyScreen::SetSchoolYear, {{"Ctrl+H", "help 2"}, {"Ctrl+O", "printer"}}},
      {KeyScreen::ClassListEdit,
       {{"Ctrl+H", "help 3"}, {"PrtSc", "print 1 0 ''"}, {"Ctrl+F", "format"}, {"Ctrl+O", "printer"},
        {"Ctrl+W", "directory"}, {"Ctrl+E", "extension"}, {"Ctrl+N", "capitals"}}},
      {KeyScreen::ClassListPupilChoice, {{"Ctrl+H", "help 6"}, {"PrtSc", "print 1 0 ''"}, {"Ctrl+O", "printer"}}},
      {KeyScreen::PhraseListAreaChoice, {{"Ctrl+H", "help 4"}, {"PrtSc", "print 5 0 ''"}, {"Ctrl+O", "printer"}}},
      {KeyScreen::PhraseListEdit,
       {{"Ctrl+H", "help 5"}, {"PrtSc", "print 2 1 ''"}, {"Ctrl+F", "fractions"}, {"Ctrl+O", "printer"}}},
      {KeyScreen::PhraseChoice,
       {{"Ctrl+H", "help 9"}, {"PrtSc", "print 2 1 ''"}, {"Ctrl+F", "format"}, {"Ctrl+O", "printer"},
        {"Ctrl+W", "directory"}, {"Ctrl+E", "extension"}, {"Ctrl+N", "file name pupil 2"},
        {"Ctrl+S", "sex pupil 2"}}},
      {KeyScreen::RecordAreas,
       {{"Ctrl+H", "help 7"}, {"PrtSc", "print 3 1 'Zoe Adams'"}, {"Ctrl+F", "format"}, {"Ctrl+O", "printer"},
        {"Ctrl+W", "directory"}, {"Ctrl+E", "extension"}, {"Ctrl+N", "file name pupil 1"},
        {"Ctrl+S", "sex pupil 1"}}},
      {KeyScreen::SubjectDescriptionAreas,
       {{"Ctrl+H", "help 59"}, {"PrtSc", "print 6 0 'Year 3'"}, {"Ctrl+F", "fractions"}, {"Ctrl+O", "printer"}}},
      {KeyScreen::RecordEntryEditor,
       {{"Ctrl+H", "help 8"}, {"Ctrl+F", "format"}, {"Ctrl+O", "printer"}, {"Ctrl+W", "directory"},
        {"Ctrl+E", "extension"}, {"Ctrl+N", "file name pupil 2"}, {"Ctrl+S", "sex pupil 2"},
        {"Ctrl+I", "name frequency"}}},
      {KeyScreen::WordChooser,
       {{"Ctrl+H", "help 10"}, {"PrtSc", "print 4 1 'Adverb'"}, {"Ctrl+F", "format"}, {"Ctrl+O", "printer"},
        {"Ctrl+W", "directory"}, {"Ctrl+E", "extension"}}},
      {KeyScreen::SettingsTree, {{"Ctrl+H", "help 101"}, {"Ctrl+F", "format"}, {"Ctrl+O", "printer"}}},
      {KeyScreen::RecordFormattingStyles, {{"Ctrl+H", "help 60"}, {"Ctrl+F", "format"}, {"Ctrl+O", "printer"}}},
  };
  std::set<KeyScreen> run;
  for (const ScreenRun& screen : kRuns) {
    run.insert(screen.screen);
    const auto& offered = expected.at(screen.screen);
    for (const std::string& key : keys) {
      // A new home for each pair, 13 screens by 10 keys, so that no setting, open dialog or
      // recorded entry carries over from one key to the next.
      KeysHome h;
      h.recordServing();
      h.program.printers.configure(1, (h.root / "printer.out").string());
      std::vector<std::string> servedAfterKey;
      // The copy is taken between the key under test and the keys that leave, so whatever leaving
      // might serve is not counted. The whole script is queued first because run() does not return
      // until the screen is left.
      h.console.keys(key).then([&] { servedAfterKey = h.served; }).keys(screen.leave);
      screen.run(h.program);
      const auto it = offered.find(key);
      // Either no entry or exactly one: a key that is served twice fails as surely as one that is
      // not served.
      const std::vector<std::string> want =
          it == offered.end() ? std::vector<std::string>{} : std::vector<std::string>{it->second};
      EXPECT_EQ(servedAfterKey, want) << static_cast<int>(screen.screen) << " " << key;
    }
  }
  // The message of the record file being written serves help alone; its
  // wait is held in the record file writer's tests.
  EXPECT_EQ(SharedKeyOn(KeyScreen::WritingRecordFile, key::kCtrlH)->action, SharedAction::Help);
  // screens is a mask with one bit for a screen. Any action but help that has the bit of this
  // message set would be offered while the file is being written.
  for (const SharedKey& shared : SharedKeys()) {
    if (shared.action != SharedAction::Help) {
      EXPECT_EQ(shared.screens & ScreenBit(KeyScreen::WritingRecordFile), 0u) << shared.readmeText;
    }
  }
  // The 1 is for WritingRecordFile, checked above against the table without being opened. With 13
  // screens run the table must name 14, so a screen added there fails here until it has a run.
  EXPECT_EQ(run.size() + 1, KeyScreens().size()) << "a screen without a run here";
}

// What the shell opens for each shared key, on the screen that offered it.
TEST(SharedKeys, EachActionOpensItsDialog) {
  struct Case {
    SharedAction action;
    const char* shown;
  };
  // Covers the actions other than help, which goes through its own hook. Two texts depend on the
  // home: Tom Smith is pupil 2 as given by about(2), and 2026-27 is the class list's year 127.
  const Case cases[] = {
      {SharedAction::OutputFormat, "Do you want to output word processor files as"},
      {SharedAction::PrinterSetup, "Use this dialogue box to specify the characteristics"},
      {SharedAction::WordProcessorDirectory, "word processor files path"},
      {SharedAction::RecordFileExtension, "Type the 3 letter/number extension"},
      {SharedAction::RecordFileName, "Type the filename"},
      {SharedAction::PupilSex, "Is Tom Smith male or female? (M/F)"},
      {SharedAction::FractionCreation, "Would you prefer to have the automatic fraction"},
      {SharedAction::NameCapitalisation, "Would you prefer to have the automatic name"},
      {SharedAction::PhraseListCaching, "Would you prefer to disable caching of"},
      {SharedAction::NameInsertionFrequency, "Enter the frequency at which you want name codes"},
      {SharedAction::PrintListing, "Do you want to print the class list for 2026-27? (Y/N)"},
  };
  for (const Case& c : cases) {
    // recordServing() is left out on purpose here, so the real dialogs open.
    KeysHome h;
    h.program.printers.configure(1, (h.root / "printer.out").string());
    bool shown = false;
    // The text has to be looked for while the dialog is up, as ServeSharedKey returns only after
    // the Escapes have closed it.
    h.console.then([&] { shown = h.shows(c.shown); }).keys("Esc Esc");
    // The action is served directly, without a key press, so RecordAreas need not offer it:
    // caching, for one, belongs to the main menu. One set of keys with both a listing and a pupil
    // does for all the cases.
    ServeSharedKey(h.program, c.action, ScreenKeys(KeyScreen::RecordAreas, HelpTopic::RecordAreas)
                                            .printing(ListingKind::ClassList)
                                            .about(2));
    EXPECT_TRUE(shown) << KeysHome::ActionName(c.action) << ": " << c.shown;
  }
}

// The README's list of shared keys, row by row as the table gives them.
TEST(SharedKeys, TheReadmeListsTheTable) {
  // If the file can't be opened, rows stays empty and the comparison at the end fails.
  std::ifstream in(std::string(PELMORIN_SOURCE_DIR) + "/README.md");
  std::vector<std::string> rows;
  bool inList = false;
  for (std::string line; std::getline(in, line);) {
    if (line == "| shared key | opens | on |") {
      inList = true;
      continue;
    }
    if (inList && line.rfind("|---", 0) == 0) continue;
    // The first line that is not a table row ends the list, so later tables in the README are not
    // read.
    if (inList && line.rfind("| ", 0) != 0) break;
    if (inList) rows.push_back(line);
  }
  std::vector<std::string> want;
  for (const SharedKey& shared : SharedKeys()) {
    std::string on;
    int count = 0;
    for (const KeyScreenUse& screen : KeyScreens()) {
      if ((shared.screens & ScreenBit(screen.screen)) == 0) continue;
      on += (count++ == 0 ? "" : ", ") + std::string(screen.name);
    }
    // A key whose bit is set for the whole table is written as "every screen" instead of a long
    // list of names.
    if (count == static_cast<int>(KeyScreens().size())) on = "every screen";
    want.push_back("| " + std::string(shared.readmeKey) + " | " + std::string(shared.readmeText) + " | " + on + " |");
  }
  // Vectors are compared, so the order of the rows counts as well as their wording.
  EXPECT_EQ(rows, want);
}

// The key lines of a help source topic, continuation lines joined, with
// the key names' marks taken off.
std::map<int, std::vector<std::pair<std::string, std::string>>> HelpKeyLines() {
  // In the source "@topic N" opens a topic and "@keys" its key lines, which run on to the next
  // topic. Empty lines and those starting with # are skipped.
  std::ifstream in(std::string(PELMORIN_SOURCE_DIR) + "/share/help/PELM_V22.txt");
  std::map<int, std::vector<std::pair<std::string, std::string>>> topics;
  int topic = 0;
  bool keys = false;
  auto plain = [](std::string text) {
    for (const std::string mark : {"\xC2\xAB", "\xC2\xBB"}) {
      // Each mark is two bytes in UTF-8, so erasing by mark.size() removes it whole.
      for (size_t at; (at = text.find(mark)) != std::string::npos;) text.erase(at, mark.size());
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  };
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("@topic ", 0) == 0) {
      topic = std::stoi(line.substr(7));
      keys = false;
    } else if (line == "@keys") {
      keys = true;
    } else if (keys && !line.empty() && line[0] != '#') {
      // The key takes the first 24 columns (« and » are two bytes each).
      size_t split = 0;
      // columns counts characters while split counts bytes. For «F1» padded with blanks to 24
      // columns, the two marks add a byte each and split ends at 26. Only the lead byte C2 is
      // taken as a two-byte character.
      for (int columns = 0; split < line.size() && columns < 24; ++columns) {
        split += (line[split] == '\xC2') ? 2 : 1;
      }
      const std::string key = plain(line.substr(0, split));
      // A line that ends within the key column has no text; the test keeps substr from being
      // called past the end, where it would throw.
      const std::string text = line.size() > split ? line.substr(split) : "";
      auto& lines = topics[topic];
      // A blank key column continues the line before it. With no line before it in the topic, it
      // is kept as a line with an empty key.
      if (key.empty() && !lines.empty()) {
        lines.back().second += " " + text;
      } else {
        lines.emplace_back(key, text);
      }
    }
  }
  return topics;
}

// Each screen's help topic lists exactly the shared keys (help aside, which
// every screen has) that the table gives it, in the table's words.
TEST(SharedKeys, TheHelpFileKeyLinesFollowTheTable) {
  const auto topics = HelpKeyLines();
  // The key and text pairs of all screens together, used to tell shared lines from a screen's own
  // key lines, which are ignored. A shared line under a screen that doesn't offer it is therefore
  // still noticed.
  std::set<std::pair<std::string, std::string>> sharedLines;
  for (const SharedKey& shared : SharedKeys()) {
    if (shared.action != SharedAction::Help) sharedLines.emplace(shared.helpKey, shared.helpText);
  }
  for (const KeyScreenUse& screen : KeyScreens()) {
    std::set<std::string> want;
    for (const SharedKey& shared : SharedKeys()) {
      if (shared.action == SharedAction::Help || (shared.screens & ScreenBit(screen.screen)) == 0) continue;
      want.insert(std::string(shared.helpKey) + " | " + std::string(shared.helpText));
    }
    std::set<std::string> listed;
    const auto found = topics.find(static_cast<int>(screen.keysTopic));
    // A topic without key lines has no entry in the map. The test must stop here, as found is
    // dereferenced next.
    ASSERT_NE(found, topics.end()) << screen.name;
    for (const auto& [key, text] : found->second) {
      // Matched by its key alone because the text differs with the listing. It equals the wanted
      // line only as long as the table's own help text for this key is empty.
      if (key == "PRINT-SCREEN") {
        listed.insert(key + " | ");  // the listing's own words follow
      } else if (sharedLines.count({key, text}) != 0) {
        listed.insert(key + " | " + text);
      }
    }
    // A reworded line is not recognised as shared, so it shows up here as missing from listed.
    EXPECT_EQ(listed, want) << screen.name << " (help topic " << static_cast<int>(screen.keysTopic) << ")";
  }
}

}  // namespace
}  // namespace pel
