#pragma once
// `pelmorin --review`: the class review (output/ClassReview.h) printed on
// standard output and, with --review-file NAME, written as the UTF-8 text
// file NAME (a DOS file name as --export --one-file takes it, .TXT when it
// has no extension) in the word-processor directory.

#include <iosfwd>
#include <string>
#include <vector>

namespace pel {

// The command: `args` are the arguments after "--review". Returns 0 when
// the review found nothing, 1 when it found something (or could not read
// part of the class), 2 when it could not run.
int RunReviewCommand(const std::vector<std::string>& args, const std::string& peldir, std::ostream& out,
                     std::ostream& err);

}  // namespace pel
