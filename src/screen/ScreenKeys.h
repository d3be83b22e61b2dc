#pragma once
// The shared keys: help, the print request and the Ctrl keys that open the
// same option dialogs wherever they are offered. A screen says which screen
// (and mode) it is and what the keys need there (its help topic, the
// listing it prints, the pupil it is about); ReadScreenKey serves the
// shared keys that screen offers and hands it only the keys it handles
// itself. Help goes to the help viewer, everything else to the dialogs the
// shell installs behind ScreenHooks::serveSharedKey.
//
// One table (SharedKeys) says which screens offer each key; the README's
// key list and the help file's key lines are held to it by a test.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "screen/HelpTopic.h"
#include "screen/ListingKind.h"

namespace pel {

struct ScreenContext;

// The screens, a screen with modes once per mode.
enum class KeyScreen : uint8_t {
  MainMenu,
  SetSchoolYear,
  ClassListEdit,
  ClassListPupilChoice,
  PhraseListAreaChoice,
  PhraseListEdit,
  PhraseChoice,
  RecordAreas,
  SubjectDescriptionAreas,
  RecordEntryEditor,
  WordChooser,
  SettingsTree,
  RecordFormattingStyles,
  WritingRecordFile,
};

// What a shared key does.
enum class SharedAction : uint8_t {
  Help,
  PrintListing,
  OutputFormat,            // RecordOutputFormat
  PrinterSetup,
  WordProcessorDirectory,  // the menu form
  RecordFileExtension,
  RecordFileName,          // of the pupil of the screen
  PupilSex,                // of the pupil of the screen, asked
  FractionCreation,        // the feature switch
  NameCapitalisation,      // the feature switch
  PhraseListCaching,       // the feature switch
  NameInsertionFrequency,
};

struct ListingRequest {
  ListingKind kind = ListingKind::ClassList;
  int context = 0;
  std::string contextText;
};

// What a screen tells the shared keys: which screen it is and its help
// topic, and where it has them, the listing it prints and its pupil.
struct ScreenKeys {
  ScreenKeys(KeyScreen s, HelpTopic h) : screen(s), help(h) {}
  ScreenKeys& printing(ListingKind kind, int context = 0, std::string contextText = {}) {
    listing = ListingRequest{kind, context, std::move(contextText)};
    return *this;
  }
  ScreenKeys& about(int pupilSlot) {
    pupil = pupilSlot;
    return *this;
  }
  ScreenKeys& helpWith(std::string choice) {
    helpChoice = std::move(choice);
    return *this;
  }

  KeyScreen screen;
  HelpTopic help;
  std::string helpChoice;                 // the choice text the help viewer is given
  std::optional<ListingRequest> listing;  // for the print request
  int pupil = 0;                          // class list slot, for Ctrl+N and Ctrl+S
};

// A screen as the README and the help file name it.
struct KeyScreenUse {
  KeyScreen screen;
  HelpTopic keysTopic;      // the help topic whose key lines list its keys
  std::string_view name;    // as the README's key list names it
};
std::span<const KeyScreenUse> KeyScreens();

constexpr uint32_t ScreenBit(KeyScreen s) { return uint32_t{1} << static_cast<unsigned>(s); }

// One shared key: its code, what it does and where.
struct SharedKey {
  int key;
  SharedAction action;
  uint32_t screens;             // ScreenBit of every screen offering it
  std::string_view helpKey;     // the key as the help file's key lines write it
  std::string_view helpText;    // what they say it does (lines joined)
  std::string_view readmeKey;   // as the README writes it
  std::string_view readmeText;  // what the README says it opens
};
std::span<const SharedKey> SharedKeys();

// The shared key `key` is on the screen, or nullptr.
const SharedKey* SharedKeyOn(KeyScreen screen, int key);

// Serves `key` when it is a shared key of the screen (and says so);
// otherwise does nothing and returns false.
bool ServeScreenKey(ScreenContext& p, const ScreenKeys& keys, int key);

// A key for the screen: ReadKey with letters raised, the shared keys the
// screen offers served on the way. Returns the key read, or 0 (a key that
// does nothing on any screen) when it was a shared key and has been served,
// so that the screen goes on as after any other key.
int ReadScreenKey(ScreenContext& p, const ScreenKeys& keys);

}  // namespace pel
