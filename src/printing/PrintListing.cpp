#include "printing/PrintListing.h"

namespace pel {

void PrintListing(Program&, ListingKind, int, const std::string&) {}

}  // namespace pel
