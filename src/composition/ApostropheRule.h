#pragma once
// The question that sets how names ending in "s" take the possessive:
// "Jess's" or "Jess'".

namespace pel {

struct Program;

// S sets the apostrophe rule to "'s", A to "'"; Escape leaves it as it is.
// The screen is restored afterwards.
void AskApostropheRule(Program& p);

}  // namespace pel
