// The pieces of a CSV class list that need reading: dates of birth in the
// shapes school systems export them, and sex codes.

#include "classlist/ClassListImport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pel {
namespace {

// An accepted date comes back as six digits: day, month, two-digit year. The century is dropped,
// so the years taken run from 1980 to 2079, which gives each pair of year digits one meaning: 87
// is 1987 and 79 is 2079. 31/12/1979 is refused because it would otherwise share 311279 with the
// last day of 2079.
TEST(ImportedDateOfBirth, TheThreeShapesAndWhatIsRefused) {
  struct Case {
    const char* text;
    const char* ddmmyy;  // empty: refused
  };
  // The separator decides the shape: slashes need the day first and a four-digit year, dashes
  // either a four-digit year first or a two-digit year last. A time after the date is dropped.
  for (const Case& c : std::vector<Case>{{"05/09/2019", "050919"},
                                         {"5/9/2019", "050919"},
                                         {"2019-09-05", "050919"},
                                         {"05-09-19", "050919"},
                                         {"12-03-87", "120387"},
                                         {"12/03/1987 00:00:00", "120387"},
                                         {"01/01/1980", "010180"},
                                         {"31/12/2079", "311279"},
                                         {"31/12/1979", ""},
                                         {"01/01/2080", ""},
                                         {"05/09/19", ""},
                                         {"2019/09/05", ""},
                                         {"05-09-2019", ""},
                                         {"2019-9", ""},
                                         {"5th May 2019", ""},
                                         {"05/09/2019/1", ""},
                                         {"0/09/2019", ""},
                                         {"aa/bb/cccc", ""},
                                         {"", ""}}) {
    EXPECT_EQ(ImportedDateOfBirth(c.text), c.ddmmyy) << c.text;
  }
}

TEST(ImportedSex, LettersAndWordsInAnyCase) {
  struct Case {
    const char* text;
    const char* sex;
  };
  // Only the letter or the full word counts, so Mal gives an empty result.
  for (const Case& c : std::vector<Case>{{"M", "M"}, {"f", "F"}, {"Male", "M"}, {"FEMALE", "F"},
                                         {"X", ""}, {"Boy", ""}, {"", ""}, {"Mal", ""}}) {
    EXPECT_EQ(ImportedSex(c.text), c.sex) << c.text;
  }
}

}  // namespace
}  // namespace pel
