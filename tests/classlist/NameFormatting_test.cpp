/*
 * Checks how a pupil's name is tidied and turned into a sort key. FormatPupilName changes both
 * names in place and depends on the capitalisation setting, so each of its cases runs in a
 * ProgramHarness; if the setting is off and the name holds accent codes, it first asks a question,
 * which the script must answer. ApplyAccentCodes and NameSortKey work on plain strings and need no
 * program. Accented letters are single bytes of code page 437, written as hex escapes.
 */
#include "classlist/NameFormatting.h"

#include <gtest/gtest.h>

#include "screen/ScreenKit.h"
#include "support/ProgramHarness.h"

namespace pel {
namespace {

using testing::ProgramHarness;

struct NameCase {
  std::string surname, firstName;
  std::string wantSurname, wantFirstName;
};

TEST(FormatPupilName, CapitalisesWithItsExceptions) {
  // Small words such as van, der, de and la stay in lower case, also after a hyphen. An ff at the
  // start of a word becomes two \x9F characters, which NameSortKey turns back into FF. St gains a
  // full stop only if the whole name still has room for it. Capitals that were typed are kept, as
  // in deVere and SMITH.
  const NameCase cases[] = {
      {"van der berg", "tom", "van der Berg", "Tom"},
      {"de la mare", "walter", "de la Mare", "Walter"},
      {"smith van der berg", "tom", "Smith van der Berg", "Tom"},
      {"van den bosch-de la cruz", "tom", "van den Bosch-de la Cruz", "Tom"},
      {"smith jones", "tom", "Smith Jones", "Tom"},
      {"deVere", "ann", "deVere", "Ann"},
      {"dewar", "ann", "Dewar", "Ann"},
      {"de'ath", "ann", "de'ath", "Ann"},
      {"o'neill", "ann", "O'Neill", "Ann"},
      {"o'brien", "ann", "O'Brien", "Ann"},
      {"l'estrange", "ann", "l'Estrange", "Ann"},
      {"d'arcy", "ann", "d'Arcy", "Ann"},
      {"mcdonald", "ann", "McDonald", "Ann"},
      {"macdonald", "ann", "Macdonald", "Ann"},
      {"ffrench-smith", "ann", "\x9F\x9French-Smith", "Ann"},
      {"smith-ffoulkes", "ann", "Smith-\x9F\x9Foulkes", "Ann"},
      {"staffytche", "ann", "Staffytche", "Ann"},  // not at the start of a word
      {"st john", "ann", "St. John", "Ann"},
      {"st john", std::string(30, 'a'), "St John", "A" + std::string(29, 'a')},  // too long for the full stop
      {"stone", "ann", "Stone", "Ann"},
      {"smith", "anne-marie", "Smith", "Anne-Marie"},
      {"smith", "mary ann", "Smith", "Mary Ann"},
      {"smith", "jj", "Smith", "JJ"},
      {"smith", "jJ", "Smith", "JJ"},
      {"smith", "jo", "Smith", "Jo"},
      {"mu\"ller", "rene/", "M\x81ller", "Ren\x82"},
      {"", "", "", ""},
      {"smith-", "ann", "Smith-", "Ann"},
      {"SMITH", "ANN", "SMITH", "ANN"},  // the rest of each word stays as typed
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.surname + " / " + c.firstName);
    ProgramHarness h;
    h.program.settings[Setting::NameCapitalisation] = "On";
    // The formatter writes into its arguments, so it gets copies and the table stays as it is.
    std::string surname = c.surname, firstName = c.firstName;
    FormatPupilName(h.program, surname, firstName);
    EXPECT_EQ(surname, c.wantSurname);
    EXPECT_EQ(firstName, c.wantFirstName);
  }
}

TEST(FormatPupilName, OffLeavesNamesWithoutCodesAlone) {
  ProgramHarness h;
  h.program.settings[Setting::NameCapitalisation] = "Off";
  std::string surname = "o'neill", firstName = "tom";
  FormatPupilName(h.program, surname, firstName);  // asks nothing: the script is empty
  EXPECT_EQ(surname, "o'neill");
  EXPECT_EQ(firstName, "tom");
}

// Y turns the setting on and formats the waiting name in the same call, so rene/ becomes Ren\x82
// at once. N and Esc both leave the setting off and the codes in the name.
TEST(FormatPupilName, OffWithAccentCodesAsksToTurnItBackOn) {
  for (const char* answer : {"Y", "N", "Esc"}) {
    SCOPED_TRACE(answer);
    ProgramHarness h;
    h.program.settings[Setting::NameCapitalisation] = "Off";
    std::string surname = "smith", firstName = "rene/";
    h.console.then([&] {
      EXPECT_EQ(h.text(12, 14, 66), "The name you have just entered contians accent codes,");
      EXPECT_EQ(h.text(13, 14, 62), "although automatic name formatting is turned off.");
      EXPECT_EQ(h.text(14, 14, 60), "Would you like to re-enable this feature? (Y/N)");
    }).keys(answer);
    FormatPupilName(h.program, surname, firstName);
    if (std::string(answer) == "Y") {
      EXPECT_EQ(h.program.settings[Setting::NameCapitalisation], "On");
      EXPECT_EQ(surname, "Smith");
      EXPECT_EQ(firstName, "Ren\x82");
    } else {
      EXPECT_EQ(h.program.settings[Setting::NameCapitalisation], "Off");
      EXPECT_EQ(surname, "smith");
      EXPECT_EQ(firstName, "rene/");
    }
  }
}

TEST(ApplyAccentCodes, AccentsLettersAndDropsEveryCode) {
  // A code follows its letter and is removed whether or not it can accent it. Some literals are
  // split because a hex escape takes in every hex digit after it: \xA4 followed directly by a
  // would be read as one longer number.
  const std::pair<std::string, std::string> cases[] = {
      {"Rene/", "Ren\x82"},
      {"Mu\"ller", "M\x81ller"},
      {"An~a", "A\xA4" "a"},
      {"Franc\xAAois", "Fran\x87" "ois"},
      {"A*ngstrom", "\x8Fngstrom"},
      {"e^e\\e/e\"", "\x88\x8A\x82\x89"},
      {"Zo\"e", "Z\x94" "e"},
      {"x/y~", "xy"},           // after other characters a code is only removed
      {"/start", "start"},      // at the start there is nothing to accent
      {"E^", "E"},              // the table repeats the letter: only removed
      {"a//", "\xA0"},          // the second code follows an accented letter
      {"~^\\/*\xAA\"", ""},
  };
  for (const auto& [in, want] : cases) {
    std::string text = in;
    ApplyAccentCodes(text);
    EXPECT_EQ(text, want) << in;
  }
}

// The surname and the first name each fill 16 places, with capitals A to Z only and blanks behind.
// One character can become two, as \x81 becomes UE, and the cut to 16 comes after that.
TEST(NameSortKey, FoldsToSixteenAndSixteen) {
  const struct {
    std::string surname, firstName, key;
  } cases[] = {
      {"Smith", "Tom", "SMITH           TOM             "},
      {"Smith-Jones", "", "SMITHJONES                      "},
      {"Smith Jones", "", "SMITHJONES                      "},
      {"M\x81ller", "", "MUELLER                         "},
      {"\x9F\x9French", "", "FFRENCH                         "},
      {"O'Neill", "Ren\x82", "ONEILL          RENE            "},
      {"Stra\xE1" "e", "\x84", "STRASSE         AE              "},
      {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPABCDEFGHIJKLMNOP"},
      {"\x83\x85\x86\xA0\x8F\x84\x8E\x87\x80\x82\x88\x89\x8A\x90", "", "AAAAAAEAECCEEEEE"
                                                                      "                "},
      {"\x8C\x8D\xA1\x8B\xA4\xA5\x93\x95\xA2\x94\x99\x96\x97\xA3\x81\x9A\x98", "",
       "IIIINNOOOOEOEUUUUEUEY"},  // cut to 16 below
      {"12 3", "", std::string(32, ' ')},
  };
  for (const auto& c : cases) {
    std::string want = c.key;
    // A row that is not 32 long gives the surname part alone: its 21 letters are cut to
    // IIIINNOOOOEOEUUU, and 16 blanks stand for the empty first name.
    if (want.size() != 32) want = (want.substr(0, 16) + std::string(16, ' '));
    EXPECT_EQ(NameSortKey(c.surname, c.firstName), want) << c.surname;
  }
}

// Featherstonehaugh has 17 letters, so both keys start with FEATHERSTONEHAUG and are equal: equal
// keys need not mean equal names. Smith comes before Smithson because its padding blank is lower
// than S, whatever the first names are.
TEST(NameSortKey, LongSurnamesCompareOnTheirFirstSixteen) {
  EXPECT_EQ(NameSortKey("Featherstonehaughs", "Ann"), NameSortKey("Featherstonehaugh-Smith", "Ann"));
  EXPECT_LT(NameSortKey("Smith", "Tom"), NameSortKey("Smithson", "Al"));
}

}  // namespace
}  // namespace pel
