#pragma once
// Rich Text documents made PDF by LibreOffice's converter (soffice
// --headless --convert-to pdf), all in one run of it, with a profile
// directory of its own made for the run and removed after it, so that a
// LibreOffice the teacher has open is neither used nor disturbed.
//
// The converter is the soffice found on the PATH, or the program named by
// PELMORIN_SOFFICE when that is set.

#include <chrono>
#include <string>
#include <vector>

namespace pel {

// The Debian package that brings the converter.
inline constexpr const char* kOfficePackage = "libreoffice-writer-nogui";

// The converter's path; empty when there is none.
std::string OfficeProgram();

struct PdfConversion {
  std::string problem;            // why it did not run or not all came out; empty when all did
  std::vector<std::string> pdfs;  // one per document, empty where it failed
};

// Converts the documents (Rich Text bytes), ending the converter when it
// has not finished within `limit`.
PdfConversion ConvertRichTextToPdf(const std::vector<std::string>& documents, std::chrono::seconds limit);

}  // namespace pel
