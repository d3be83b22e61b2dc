/*
 * Checks how an entry's items become report text: pronoun codes, word and number codes, bracketed
 * lists, paragraph breaks and highlight markers. Each ComposeCase row runs through one
 * parameterised body, which loads settings, phrases and words into a fresh ProgramHarness, joins
 * the items into one string and compares the result of ComposeEntry. The plain tests after the
 * tables call the single steps directly, to pin the offsets and edge cases that a composed entry
 * would hide. The word code constants hold only while the body adds its words in the same order.
 */
#include "rendering/EntryRendering.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "data/WordLists.h"
#include "rendering/PhraseLetters.h"
#include "support/ProgramHarness.h"

namespace pel {
namespace {

using testing::ProgramHarness;

const std::string H(1, '\xF4');      // highlight start
const std::string E(1, '\xF5');      // highlight end
// Expected at the end of the text when the highlight is one past the last item, as with two items
// and highlight 3.
const std::string kCursor = H + "\xDD" + E;
// A highlighted paragraph item keeps one return on each side of its marker, where a plain one is
// written as two returns in a row.
const std::string kShownParagraph = "\r" + H + "{new paragraph}" + E + "\r";
// Short name for the tables. A paragraph item is as long as an item built by It, so both can stand
// in the same item string.
const std::string& P = kParagraphItem;

// An entry item: phrase letter and four value slots.
std::string It(char letter, std::string s1 = "  ", std::string s2 = "  ", std::string s3 = "  ",
               std::string s4 = "  ") {
  // One letter and four slots of two characters make nine characters. Each argument must be
  // exactly two long, or the items after it in the joined string would be read from the wrong
  // place. A slot left at two blanks counts as not filled in.
  return std::string(1, letter) + s1 + s2 + s3 + s4;
}
std::string Num(int n) { return EncodeNumberSlot(n); }
// An int cannot hold minus zero, so the sign has to go in as a separate flag.
std::string NegativeZero() { return EncodeNumberSlot(0, true); }

// Codes handed out by AddWord in the fixture's order.
const std::string kCarefully = "1#";  // first adverb
// The digit selects the list, 1 for adverbs and 2 for adjectives, and the second character moves
// up from '#' by one for each word added: '#', '$', '%'.
const std::string kQuietly = "1$";    // second adverb
const std::string kExciting = "2#";   // first adjective
const std::string kBright = "2$";
const std::string kOlympic = "2%";
// A valid choice of no word: the code is taken out of the phrase in silence. That differs from a
// code such as "1z", which matches no word and is reported in the display form.
const std::string kNoWord = "0 ";

// One row of the tables. The rows use designated initialisers, which must follow the order of
// declaration, so moving a field here breaks rows that name it. Fields left out take the defaults
// below: a boy called Tom, the name at every third counted code, and a count that restarts at each
// paragraph.
struct ComposeCase {
  // Has no default, so every row must set it: CaseName walks it as a C string. After conversion it
  // must still be unique within its suite, because GoogleTest rejects duplicate test names.
  const char* name;
  // Phrase letter and phrase text. Letters not listed leave their slot empty, which the empty
  // phrase cases rely on.
  std::vector<std::pair<char, std::string>> phrases = {};
  std::vector<std::string> items = {};
  // 0 asks for the output form. A value from 1 to the number of items marks that item in the
  // display form, and one more than that number puts the cursor block at the end.
  int highlight = 0;
  std::string expected;
  std::string firstName = "Tom";
  // Only "M" gives the boy's words; the rows with "F" and with an empty code both read as a girl.
  std::string sex = "M";
  std::string frequency = "3";
  std::string reset = "Yes";
  // What follows a name ending in s in the possessive: "'" gives Jess' and "'s" gives Jess's.
  // Other names get 's under both settings.
  std::string apostrophe = "'";
  bool wordLists = true;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failing row is reported by its
// description and not as a dump of the struct's bytes.
void PrintTo(const ComposeCase& c, std::ostream* os) { *os << c.name; }

// The case's description as a test name: letters and digits, words joined by "_".
std::string CaseName(const ::testing::TestParamInfo<ComposeCase>& param) {
  // GoogleTest accepts only letters, digits and underscores in a parameter name. For example "no
  // reset: the count" becomes "no_reset_the_count".
  std::string name;
  for (const char* c = param.param.name; *c; ++c) {
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold.
    if (std::isalnum(static_cast<unsigned char>(*c))) {
      name += *c;
    } else if (!name.empty() && name.back() != '_') {
      // Reached only when the last character is not already an underscore, so a run such as ": "
      // gives one and a leading quote gives none.
      name += '_';
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

// Holds no state; the test body builds its own harness. The rows run under prefixed suite names
// such as Names/ComposeEntryTest, which keeps them apart from the plain TESTs further down that
// use the same name without a prefix.
class ComposeEntryTest : public ::testing::TestWithParam<ComposeCase> {};

// Settings, phrases and words must all be in place before ComposeEntry runs, since it reads them
// from the program. The harness is local, so no row sees what another has set.
TEST_P(ComposeEntryTest, ComposesTheEntry) {
  const ComposeCase& c = GetParam();
  ProgramHarness h;
  Program& p = h.program;
  p.settings[Setting::NameInsertionFrequency] = c.frequency;
  p.settings[Setting::ResetCountEveryParagraph] = c.reset;
  p.settings[Setting::SApostrophe] = c.apostrophe;
  // Goes through PhraseSlotOfKey so that a row can name a phrase by the same letter its items
  // carry.
  for (const auto& [letter, text] : c.phrases) p.phraseList.phrase(PhraseSlotOfKey(letter)) = text;
  // The codes depend on the order of adding, and the rows have them built into their items. ASSERT
  // stops the row here, since with different codes the comparison at the end would say nothing
  // about composing.
  ASSERT_EQ(AddWord(p.reference, kAdverbList, "carefully").code, kCarefully);
  ASSERT_EQ(AddWord(p.reference, kAdverbList, "quietly").code, kQuietly);
  ASSERT_EQ(AddWord(p.reference, kAdjectiveList, "exciting").code, kExciting);
  ASSERT_EQ(AddWord(p.reference, kAdjectiveList, "bright").code, kBright);
  ASSERT_EQ(AddWord(p.reference, kAdjectiveList, "Olympic").code, kOlympic);
  // The words are added even for the row without lists, so that row shows that this flag alone
  // makes the codes stay as typed.
  p.reference.wordListsMissing = !c.wordLists;
  // Items are laid end to end with no separator; only their fixed length of nine characters tells
  // where one stops, and the count travels separately.
  std::string items;
  for (const auto& item : c.items) items += item;
  EXPECT_EQ(ComposeEntry(p, c.firstName, c.sex, static_cast<int>(c.items.size()), items, c.highlight), c.expected);
}

// With frequency 3, the $+2 in A is the first counted code and gives Tom, and the one in B is the
// second and gives He. $-4 is not counted. The one in C is the third and gives He, unless a
// paragraph item has restarted the count, when it gives Tom again.
const std::vector<std::pair<char, std::string>> kTomPhrases = {
    {'A', "$+2 reads well."},
    {'B', "$+2 writes neatly and $-4 work is careful."},
    {'C', "$+2 enjoys maths."},
};

// Digits 2 and 5 are counted and switch between name and pronoun; 3 and 6 give the name or its
// possessive without counting, and the rest give fixed words by sex. "+" capitalises a pronoun and
// "-" does not. In the row on digits 3 and 6 the counted codes are $+2, $+2, $-5 and $+5, giving
// Tom, He, his and, as the fourth, Tom's. $-3 and $-6 stand between them and do not move the
// count.
INSTANTIATE_TEST_SUITE_P(
    Names, ComposeEntryTest,
    ::testing::Values(
        ComposeCase{.name = "frequency 3, count starts again after a paragraph",
                    .phrases = kTomPhrases,
                    .items = {It('A'), It('B'), P, It('C')},
                    .expected = "Tom reads well.  He writes neatly and his work is careful.  \r\rTom enjoys maths.  "},
        ComposeCase{.name = "the highlighted paragraph item also starts the count again",
                    .phrases = kTomPhrases,
                    .items = {It('A'), It('B'), P, It('C')},
                    .highlight = 3,
                    .expected = "Tom reads well.  He writes neatly and his work is careful.  " + kShownParagraph +
                                "Tom enjoys maths.  "},
        ComposeCase{.name = "no reset: the count runs through the paragraph",
                    .phrases = kTomPhrases,
                    .items = {It('A'), It('B'), P, It('C')},
                    .expected = "Tom reads well.  He writes neatly and his work is careful.  \r\rHe enjoys maths.  ",
                    .reset = "No"},
        ComposeCase{.name = "frequency 1 gives the name every time",
                    .phrases = kTomPhrases,
                    .items = {It('A'), It('B'), It('C')},
                    .expected = "Tom reads well.  Tom writes neatly and his work is careful.  Tom enjoys maths.  ",
                    .frequency = "1"},
        ComposeCase{.name = "digits 3 and 6 are not counted; the fourth counted code is the name again",
                    .phrases = {{'A', "$+2 sings, $-3 laughs, $-6 hat."}, {'B', "$+2 runs and $-5 dog barks."},
                                {'C', "$+5 coat is red."}},
                    .items = {It('A'), It('B'), It('C')},
                    .expected = "Tom sings, Tom laughs, Tom's hat.  He runs and his dog barks.  Tom's coat is red.  "},
        ComposeCase{.name = "uncounted digits for a boy",
                    .phrases = {{'A', "$-0 $-1 $-4 $-7 $-8 $-9 $+0 $+8"}},
                    .items = {It('A')},
                    .expected = "boy he his his himself him Boy Himself "},
        ComposeCase{.name = "uncounted digits for a girl (any sex code but M)",
                    .phrases = {{'A', "$-0 $-1 $-4 $-7 $-8 $-9 $+2 $-2 $-5"}},
                    .items = {It('A')},
                    .expected = "girl she her hers herself her Jess she her ",
                    .firstName = "Jess",
                    .sex = "F"},
        ComposeCase{.name = "pupil without a sex code reads as a girl",
                    .phrases = {{'A', "$+1 is here."}},
                    .items = {It('A')},
                    .expected = "She is here.  ",
                    .sex = ""},
        ComposeCase{.name = "Jess with the apostrophe alone",
                    .phrases = {{'A', "$+6 bag is blue."}},
                    .items = {It('A')},
                    .expected = "Jess' bag is blue.  ",
                    .firstName = "Jess",
                    .sex = "F"},
        ComposeCase{.name = "Jess with apostrophe s",
                    .phrases = {{'A', "$+6 bag is blue."}},
                    .items = {It('A')},
                    .expected = "Jess's bag is blue.  ",
                    .firstName = "Jess",
                    .sex = "F",
                    .apostrophe = "'s"}),
    CaseName);

// Neighbouring bracketed phrases join with commas, with "and" before the last, and the closing
// bracket becomes a full stop and two blanks. A sentence or paragraph item between them ends the
// list, so each part gets its own ending. In the highlighted row the brackets must stay outside
// the markers: inside, a marker would stand between "]" and "[" and the join would not be found.
INSTANTIATE_TEST_SUITE_P(
    Lists, ComposeEntryTest,
    ::testing::Values(
        ComposeCase{.name = "a list of three",
                    .phrases = {{'A', "[$+2 enjoys swimming]"}, {'B', "[running]"}, {'C', "[reading]"}},
                    .items = {It('A'), It('B'), It('C')},
                    .expected = "Tom enjoys swimming, running, and reading.  "},
        ComposeCase{.name = "a list of two",
                    .phrases = {{'A', "[A]"}, {'B', "[B]"}},
                    .items = {It('A'), It('B')},
                    .expected = "A, and B.  "},
        ComposeCase{.name = "a lone bracketed phrase is a sentence",
                    .phrases = {{'A', "[$+2 likes art]"}, {'B', "$+1 paints."}},
                    .items = {It('A'), It('B')},
                    .expected = "Tom likes art.  He paints.  "},
        ComposeCase{.name = "two lists one after the other each end in and",
                    .phrases = {{'A', "[a]"}, {'B', "[b]"}, {'C', "[c]"}, {'D', "[d]"}, {'E', "Then x."}},
                    .items = {It('A'), It('B'), It('E'), It('C'), It('D')},
                    .expected = "a, and b.  Then x.  c, and d.  "},
        ComposeCase{.name = "a highlighted list member keeps its brackets outside the markers",
                    .phrases = {{'A', "[$+2 enjoys swimming]"}, {'B', "[running]"}, {'C', "[reading]"}},
                    .items = {It('A'), It('B'), It('C')},
                    .highlight = 2,
                    .expected = "Tom enjoys swimming, " + H + "running" + E + ", and reading.  "},
        ComposeCase{.name = "a paragraph break ends a list",
                    .phrases = {{'A', "[a]"}, {'B', "[b]"}},
                    .items = {It('A'), P, It('B')},
                    .expected = "a.  \r\rb.  "}),
    CaseName);

// Word codes take the slots from the left. The article before a code changes only for a lower-case
// vowel: exciting gives "an", Olympic leaves "a". An "a" that starts the phrase becomes "An", in
// either case of letter. In the banana row, exciting follows the final a of banana, which stays
// because it is not a word of its own. The invalid word row uses highlight 2 with one item, so it
// gets the display form and the cursor block without a marked phrase.
INSTANTIATE_TEST_SUITE_P(
    Words, ComposeEntryTest,
    ::testing::Values(
        ComposeCase{.name = "a becomes an inside the phrase",
                    .phrases = {{'A', "It was a ^AJ day."}},
                    .items = {It('A', kExciting)},
                    .expected = "It was an exciting day.  "},
        ComposeCase{.name = "A becomes An at the start",
                    .phrases = {{'A', "A ^AJ start."}},
                    .items = {It('A', kExciting)},
                    .expected = "An exciting start.  "},
        ComposeCase{.name = "lower-case a at the start becomes An",
                    .phrases = {{'A', "a ^AJ start"}},
                    .items = {It('A', kExciting)},
                    .expected = "An exciting start "},
        ComposeCase{.name = "a capital vowel leaves the article",
                    .phrases = {{'A', "It was a ^AJ day."}},
                    .items = {It('A', kOlympic)},
                    .expected = "It was a Olympic day.  "},
        ComposeCase{.name = "a consonant leaves the article; 'a' inside a word is no article",
                    .phrases = {{'A', "a ^AJ banana ^AJ."}},
                    .items = {It('A', kBright, kExciting)},
                    .expected = "a bright banana exciting.  "},
        ComposeCase{.name = "word codes take slots 1 to 4 from the left",
                    .phrases = {{'A', "$+2 ^AV reads ^AJ and ^AV quiet books."}},
                    .items = {It('A', kCarefully, kBright, kQuietly)},
                    .expected = "Tom carefully reads bright and quietly quiet books.  "},
        ComposeCase{.name = "no word removes the code and the blank before it",
                    .phrases = {{'A', "$+2 reads ^AV at home."}},
                    .items = {It('A', kNoWord)},
                    .expected = "Tom reads at home.  "},
        ComposeCase{.name = "no word at the start removes the code and the blanks after it",
                    .phrases = {{'A', "^AV  reads."}},
                    .items = {It('A', kNoWord)},
                    .expected = "reads.  "},
        ComposeCase{.name = "an invalid word is shown in the display form",
                    .phrases = {{'A', "$+2 reads ^AV and is ^AJ."}},
                    .items = {It('A', "1z", "2z")},
                    .highlight = 2,
                    .expected = "Tom reads {invalid adverb} and is {invalid adjective}.  " + kCursor},
        ComposeCase{.name = "an invalid word is dropped in the output form",
                    .phrases = {{'A', "$+2 reads ^AV and is ^AJ."}},
                    .items = {It('A', "1z", "2z")},
                    .expected = "Tom reads and is.  "},
        ComposeCase{.name = "without word lists the codes stay as typed",
                    .phrases = {{'A', "$+2 reads ^AV and is ^AJ."}},
                    .items = {It('A', kCarefully, kBright)},
                    .expected = "Tom reads ^AV and is ^AJ.  ",
                    .wordLists = false}),
    CaseName);

// Number codes take the slots from the right while word codes take them from the left, so one item
// can serve both. In the last row slots 1 and 2 hold quietly and exciting, slot 4 gives the first
// number, 12, and slot 3 the second, 2. In the minus zero row three codes use slots 4, 3 and 2, so
// the blank slot 1 is not read.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ComposeEntryTest,
    ::testing::Values(
        ComposeCase{.name = "number codes take slots 4, 3, 2, 1 from the left",
                    .phrases = {{'A', "# of # and # then #"}},
                    .items = {It('A', Num(4), Num(3), Num(2), Num(1))},
                    .expected = "1 of 2 and 3 then 4 "},
        ComposeCase{.name = "negative numbers and minus zero",
                    .phrases = {{'A', "From # to # and #."}},
                    .items = {It('A', "  ", Num(9999), NegativeZero(), Num(-250))},
                    .expected = "From -250 to -0 and 9999.  "},
        ComposeCase{.name = "a blank number slot removes the code inside",
                    .phrases = {{'A', "$+2 scored # out of 20."}},
                    .items = {It('A')},
                    .expected = "Tom scored out of 20.  "},
        ComposeCase{.name = "a blank number slot at the start removes the blanks after it",
                    .phrases = {{'A', "#  goals."}},
                    .items = {It('A')},
                    .expected = "goals.  "},
        ComposeCase{.name = "numbers and words in one phrase",
                    .phrases = {{'A', "$+2 ^AV scored # and # ^AJ goals!"}},
                    .items = {It('A', kQuietly, kExciting, Num(2), Num(12))},
                    .expected = "Tom quietly scored 12 and 2 exciting goals!  "}),
    CaseName);

// Highlight 0 drops a final paragraph item and lets empty phrases vanish, and two breaks with only
// an empty phrase between them shrink to one. Any other highlight keeps all of these visible, so
// that each item has a place on the screen. The end marker comes before the closing blanks, as in
// "One." then marker then two blanks. In the last row the phrase has become empty only by losing
// its code, so it shows a bare pair of markers and not the empty phrase text.
INSTANTIATE_TEST_SUITE_P(
    Markers, ComposeEntryTest,
    ::testing::Values(
        ComposeCase{.name = "an empty entry in the output form", .expected = H + "{no entry}" + E},
        ComposeCase{.name = "an empty entry in the display form", .highlight = 1, .expected = H + "{no entry}" + E},
        ComposeCase{.name = "a final paragraph item is dropped in the output form",
                    .phrases = kTomPhrases,
                    .items = {It('A'), P},
                    .expected = "Tom reads well.  "},
        ComposeCase{.name = "a final paragraph item stays when another item is highlighted",
                    .phrases = kTomPhrases,
                    .items = {It('A'), P},
                    .highlight = 1,
                    .expected = H + "Tom reads well." + E + "  \r\r"},
        ComposeCase{.name = "a final paragraph item highlighted",
                    .phrases = kTomPhrases,
                    .items = {It('A'), P},
                    .highlight = 2,
                    .expected = "Tom reads well.  " + kShownParagraph},
        ComposeCase{.name = "the cursor block after the last item",
                    .phrases = kTomPhrases,
                    .items = {It('A'), P},
                    .highlight = 3,
                    .expected = "Tom reads well.  \r\r" + kCursor},
        ComposeCase{.name = "a sentence end gets two blanks, other endings one",
                    .phrases = {{'A', "Good:"}, {'B', "Why?"}, {'C', "Yes!"}, {'D', "and so"}},
                    .items = {It('A'), It('B'), It('C'), It('D')},
                    .expected = "Good:  Why?  Yes!  and so "},
        ComposeCase{.name = "empty phrases in the display form",
                    .phrases = {{'A', "$+2 reads well."}},
                    .items = {It('B'), It('A'), It('C')},
                    .highlight = 3,
                    .expected = "{empty phrase} Tom reads well.  " + H + "{empty phrase}" + E + " "},
        ComposeCase{.name = "empty phrases leave nothing in the output form",
                    .phrases = {{'A', "$+2 reads well."}},
                    .items = {It('B'), It('A'), It('C')},
                    .expected = "Tom reads well.  "},
        ComposeCase{.name = "an empty phrase between paragraph items leaves one break in the output form",
                    .phrases = {{'A', "One."}, {'C', "Two."}},
                    .items = {It('A'), P, It('B'), P, It('C')},
                    .expected = "One.  \r\rTwo.  "},
        ComposeCase{.name = "and shows its marker between two breaks in the display form",
                    .phrases = {{'A', "One."}, {'C', "Two."}},
                    .items = {It('A'), P, It('B'), P, It('C')},
                    .highlight = 1,
                    .expected = H + "One." + E + "  \r\r{empty phrase} \r\rTwo.  "},
        ComposeCase{.name = "an item whose letter names no phrase slot reads as an empty phrase",
                    .phrases = {{'A', "$+2 reads well."}},
                    .items = {It('a'), It('A')},
                    .highlight = 2,
                    .expected = "{empty phrase} " + H + "Tom reads well." + E + "  "},
        ComposeCase{.name = "a highlighted phrase whose only code was removed",
                    .phrases = {{'A', "#"}},
                    .items = {It('A')},
                    .highlight = 1,
                    .expected = H + E + " "}),
    CaseName);

TEST(ComposeEntryTest, ReadsOnlyWholeItems) {
  // A damaged record whose count claims more items than it holds.
  ProgramHarness h;
  Program& p = h.program;
  p.settings[Setting::NameInsertionFrequency] = "3";
  // Slot 1 is the phrase of letter A.
  p.phraseList.phrase(1) = "Fine.";
  // The string is 9 + 3 = 12 characters long: one whole item and a scrap. The scrap starts with a
  // valid letter, yet it must add no second "Fine.", and the claimed count of 12 must not lead to
  // reading past the end.
  EXPECT_EQ(ComposeEntry(p, "Tom", "M", 12, It('A') + "A12", 0), "Fine.  ");
  // With no whole item to read, a count of 3 gives the same text as an entry with no items.
  EXPECT_EQ(ComposeEntry(p, "Tom", "M", 3, "", 0), H + "{no entry}" + E);
}

// This overload takes name and sex from the pupil, and count and items from the record entry, in
// place of separate arguments.
TEST(ComposeEntryTest, TakesThePupilAndTheRecordEntry) {
  ProgramHarness h;
  Program& p = h.program;
  p.settings[Setting::NameInsertionFrequency] = "3";
  // Slot 2 is letter B, the letter of the item below. Neither digit is counted, so the result does
  // not depend on the frequency.
  p.phraseList.phrase(2) = "$+3 is $-0.";
  Pupil pupil;
  pupil.firstName = "Amy";
  pupil.sex = "F";
  RecordEntry entry{1, It('B')};
  EXPECT_EQ(ComposeEntry(p, pupil, entry, 0), "Amy is girl.  ");
}

// The text before and after, the place and length of the code, and the offset that RemoveCode
// returns, where the scan of the shortened text goes on.
struct RemoveCase {
  std::string text;
  size_t offset;
  size_t length;
  std::string expected;
  size_t resumeAt;
};

// One blank goes with the code so that no double blank is left. In "scored # out" the code is at 7
// and the blank at 6 goes too, so scanning resumes at 6. In " # out" the blank at 0 is kept and
// the one after the code goes instead, so it resumes at 1.
TEST(RemoveCodeTest, RemovesTheCodeAndOneNeighbouringBlank) {
  const RemoveCase cases[] = {
      {"#   marks.", 0, 1, "marks.", 0},         // at the start: every blank after it
      {"scored # out", 7, 1, "scored out", 6},   // the blank before
      {"x# out", 1, 1, "xout", 1},                // no blank before: the blank after
      {" # out", 1, 1, " out", 1},                // a blank before at the second place is kept
      {"x#y", 1, 1, "xy", 1},                     // no blank on either side
      {"likes ^AV", 6, 3, "likes", 5},            // at the end
      {"^AV", 0, 3, "", 0},
  };
  for (const auto& c : cases) {
    // RemoveCode edits its argument in place, so each row works on a copy and the original stays
    // available for the failure message.
    std::string text = c.text;
    EXPECT_EQ(RemoveCode(text, c.offset, c.length), c.resumeAt) << c.text;
    EXPECT_EQ(text, c.expected) << c.text;
  }
}

TEST(FillWordCodeTest, MovesTheOffsetWithTheArticle) {
  ProgramHarness h;
  Program& p = h.program;
  // The first adjective in a fresh harness, so its code is kExciting.
  AddWord(p.reference, kAdjectiveList, "exciting");
  std::string text = "It was a ^AJ day.";
  // Position of "^". The call takes the offset by reference: the n added to the article at 8
  // pushes the word one place right, so the offset must become 10 to go on pointing at its first
  // letter.
  size_t offset = 9;
  FillWordCode(p, text, offset, kExciting, false);
  EXPECT_EQ(text, "It was an exciting day.");
  EXPECT_EQ(offset, 10u);

  text = "A ^AJ start.";
  offset = 2;
  FillWordCode(p, text, offset, kExciting, true);
  EXPECT_EQ(text, "An exciting start.");
  EXPECT_EQ(offset, 3u);
}

TEST(FillNumberCodeTest, FillsOrRemovesOneCode) {
  std::string text = "scored # out of #.";
  // A filled code returns the offset it was given, which is now the first digit of the number.
  EXPECT_EQ(FillNumberCode(text, 7, Num(17)), 7u);
  EXPECT_EQ(text, "scored 17 out of #.");
  // The second code stood at 16 until 17 replaced a single character, so it is now at 17. The
  // blank slot removes it together with the blank at 16, and 16 is returned.
  EXPECT_EQ(FillNumberCode(text, 17, "  "), 16u);
  EXPECT_EQ(text, "scored 17 out of.");
}

TEST(ExpandPronounCodesTest, LeavesStrayDollarsAndNamesAlone) {
  ProgramHarness h;
  Program& p = h.program;
  p.settings[Setting::NameInsertionFrequency] = "3";
  p.settings[Setting::ResetCountEveryParagraph] = "Yes";
  // A "$" that does not start a code is ordinary text; a replacement is
  // never read again as a code.
  std::string text = "Costs $5 or $+x. $+3 and $-2.";
  // The name is itself spelled like a code, so a second reading of inserted text would match it
  // again. $-2 gives the name and not a pronoun because $+3 is not counted, which makes $-2 the
  // first counted code.
  ExpandPronounCodes(p, text, "$+3", "M");
  EXPECT_EQ(text, "Costs $5 or $+x. $+3 and $+3.");
}

TEST(ExpandPronounCodesTest, UnsetFrequencyIsTakenAsTheDefault) {
  ProgramHarness h;
  Program& p = h.program;
  // An empty setting has to act like 3: the name comes at the first and fourth counted codes.
  p.settings[Setting::NameInsertionFrequency] = "";
  std::string text = "$+2. $+2. $+2. $+2.";
  ExpandPronounCodes(p, text, "Tom", "M");
  EXPECT_EQ(text, "Tom. He. He. Tom.");
}

// A text of nothing but codes, each replaced by a name far longer than the
// code, grows to several times its length.
TEST(ExpandPronounCodesTest, CodesEndToEndWithALongName) {
  ProgramHarness h;
  Program& p = h.program;
  // Not decisive here, since the digits used below, 3, 6 and 8, are not counted.
  p.settings[Setting::NameInsertionFrequency] = "1";
  // 22 characters, so "$+6" grows from 3 characters to 24 with the possessive ending.
  const std::string name = "Bartholomew-Maximilian";
  struct Case {
    std::string text;
    std::string expected;
  };
  // A "$" that is last, is followed by another "$", or has only a sign after it starts no code and
  // stays. In "$$+6$+" the first "$" is kept, the second starts $+6, and the final "$+" is kept as
  // it has no digit.
  const Case cases[] = {
      {"$+6", name + "'s"},
      {"$+6$-3$+8$", name + "'s" + name + "Himself$"},
      {"$$+6$+", "$" + name + "'s$+"},
      {"$-8$-8$-8", "himselfhimselfhimself"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    ExpandPronounCodes(p, text, name, "M");
    EXPECT_EQ(text, c.expected) << c.text;
  }
}

// The input carries the single blank that follows each phrase. The last "]" and its blank become a
// full stop and two blanks, while text without brackets keeps its one blank. In the third row the
// x breaks the run, so each pair is a list of its own with its own "and".
TEST(JoinBracketedPhrasesTest, JoinsLists) {
  const std::pair<std::string, std::string> cases[] = {
      {"[a] [b] [c] ", "a, b, and c.  "},
      {"[a] [b] [c] [d] ", "a, b, c, and d.  "},
      {"[a] [b] x [c] [d] ", "a, and b.  x c, and d.  "},
      {"[a] ", "a.  "},
      {"[a [b] ", "a b.  "},  // only "] [" joins
      {"no brackets ", "no brackets "},
  };
  for (const auto& [in, out] : cases) {
    std::string text = in;
    JoinBracketedPhrases(text);
    EXPECT_EQ(text, out) << in;
  }
}

// The test for a final s ignores case, so JAMES follows the setting just as Jess does, while Tom
// gets 's under both rules.
TEST(PossessiveOfTest, FollowsTheApostropheRuleForNamesEndingInS) {
  ProgramHarness h;
  Program& p = h.program;
  const struct {
    const char* name;
    const char* rule;
    const char* expected;
  } cases[] = {
      {"Tom", "'", "Tom's"},   {"Tom", "'s", "Tom's"},     {"Jess", "'", "Jess'"},
      {"Jess", "'s", "Jess's"}, {"JAMES", "'", "JAMES'"},  {"JAMES", "'s", "JAMES's"},
  };
  for (const auto& c : cases) {
    // The harness is shared by the rows, so the rule is set again for each one.
    p.settings[Setting::SApostrophe] = c.rule;
    EXPECT_EQ(PossessiveOf(p, c.name), c.expected) << c.name << " " << c.rule;
  }
}

}  // namespace
}  // namespace pel
