#pragma once
// The checks and finishing of form fields. When a form is completed every
// field goes through the check chosen by its check kind; the first failing
// field is re-opened at the position the check gives back. When all pass,
// every field has its runs of blanks squeezed and is tidied by its finish
// kind. The text operations here are also used on their own by the settings
// file reader, the output file name dialog and the Rich Text writer.

#include <optional>
#include <string>
#include <string_view>

namespace pel {

struct ScreenContext;

// The result of a failed field check.
struct CheckFailure {
  int cursor = 0;              // 0-based position to re-open at; negative: the end
  bool phraseMessage = false;  // check::kPhrase: the illegal phrase message was shown (no beep)
};

// Runs the check of the given kind on a field's text. Nothing when it
// passes. check::kPhrase shows the illegal phrase message itself.
std::optional<CheckFailure> CheckFieldText(ScreenContext& p, std::string_view text, int checkKind);

// Tidies a field's text by its finish kind (blanks are squeezed before
// this by the form, not here).
void FinishFieldText(ScreenContext& p, std::string& text, int finishKind);

// The minimum and maximum of the number checks (check::kFirstRange to
// check::kLast; the sessions attended and the record area depend on the
// class list and the record areas).
struct CheckRange {
  int minimum = 0;
  int maximum = 0;
  bool emptyPasses = false;
};
CheckRange RangeOfCheckKind(ScreenContext& p, int checkKind);

// 0 when the ddmmyy date is valid (and not in the future when that is
// refused); otherwise the 1-based position of the digit to correct, or
// minus the length when the text is not 6 characters (empty passes).
int CheckDate(ScreenContext& p, std::string_view text, bool refuseFuture);

// 0 for exactly three letters or digits; otherwise the 1-based position of
// the last character that is neither, or -1 when the length is not 3.
int CheckExtension(std::string_view text);

// Cuts every run of more than n blanks to n blanks (n = 0 removes them all).
void SqueezeBlanks(std::string& text, int n);

// Replaces the three-character fraction ("1/2") by the replacement where it
// stands alone, when fraction creation is switched on.
void CreateFractions(ScreenContext& p, std::string& text, std::string_view fraction, std::string_view replacement);

// Mode 1 keeps only the characters in the set, mode 2 removes them.
// Characters before the 1-based start position are kept as they are. A first
// set character below 32 is a flag: bit 0 adds the digits, bit 1 a-z,
// bit 2 A-Z.
std::string FilterCharacters(std::string_view text, int start, int mode, std::string_view set);

// Rewrites a printer code text in the slash notation ("/27/E"), putting the
// escape byte in front when it does not start with it.
void NormalisePrinterCodes(std::string& text);

// Fractions, a closing full stop, the first letter raised (when asked) and
// the outer blanks removed.
void TidyText(ScreenContext& p, std::string& text, bool raiseFirst);

}  // namespace pel
