#pragma once
// Failures of DOS services: every risky step runs through Attempt, and
// every failure goes to the one failure policy (the Program's, see
// ScreenContext::handleFailure), which decides between retry, abandon and
// the end of the program.
//
// Callers follow the ErrorContext protocol: set the situation, run the
// operation through Attempt, test the context (still the same: success;
// 0: the step failed and was abandoned; situation 6 keeps its value and
// leaves the recorded error), then set it back to 0.

#include <string>

#include "screen/ScreenContext.h"
#include "screen/platform/DosFiles.h"

namespace pel {

// Situations of ErrorContext.
namespace context {
constexpr int kNone = 0;
constexpr int kReadingDataFile = 1;
constexpr int kListingRecordFiles = 2;
constexpr int kSwitchingRows = 3;
constexpr int kOpeningHelp = 4;
constexpr int kWritingDefaultSettings = 5;
constexpr int kFileGuard = 6;
constexpr int kEnteringHome = 7;
constexpr int kPrinting = 8;
constexpr int kEditingLine = 9;
constexpr int kWritingRecordFile = 10;
}  // namespace context

// The error situation of a risky step, as a scoped value: ErrorContext is
// the situation while the scope lasts and what it was before once the scope
// ends, however it ends, so that a step inside another (a file read while
// a record file is built) leaves the outer situation as it found it.
// abandoned() tells whether the handler gave the step up (it set the
// context to 0).
class ErrorContextScope {
 public:
  ErrorContextScope(ScreenContext& p, int situation);
  ~ErrorContextScope();
  ErrorContextScope(const ErrorContextScope&) = delete;
  ErrorContextScope& operator=(const ErrorContextScope&) = delete;
  bool abandoned() const;
  // Sets the situation again after the handler abandoned a step, for the
  // next try.
  void renew();

 private:
  ScreenContext& p_;
  int situation_;
  int outer_;
};

// Decides what a failure means in the situation in force, showing the
// dialogs the rules call for. Does not return when the program must end.
inline FailureOutcome HandleFailure(ScreenContext& p, const DosError& failure) { return p.handleFailure(failure); }

// Runs a risky step until it succeeds or the handler abandons it. Returns
// true on success.
template <class Step>
bool Attempt(ScreenContext& p, Step step) {
  for (;;) {
    const DosError failure = step();
    if (!failure) return true;
    if (HandleFailure(p, failure) == FailureOutcome::Abandon) return false;
  }
}

// The failure dialogs.
// Returns "A", "R" or the escape marker.
std::string DiskProblemDialog(ScreenContext& p, int consequence, const std::string& drive);
void ReinsertDiskDialog(ScreenContext& p, const std::string& device);

}  // namespace pel
