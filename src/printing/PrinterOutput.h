#pragma once
// Output to the printer port of one printout: text with the line end of the
// port, word-wrapped lines, and the printer control codes of the settings.
//
// Every send goes through the error handler in the printer situation; once
// a send has failed (the handler has shown the printer message), nothing
// more is sent and ok() is false, so a listing stops at its next line.

#include <string>
#include <string_view>

namespace pel {

struct Program;

// The bytes of a printer control code as the settings hold it: "/27/"
// gives character 27, "//" a slash, anything else stands for itself.
std::string DecodePrinterCodes(std::string_view codes);

class PrinterOutput {
 public:
  PrinterOutput(Program& p, int port) : p_(p), port_(port) {}

  // Sends the bytes as they are. False once a send has failed.
  bool send(std::string_view bytes);
  // Sends the text and a carriage return and line feed.
  bool line(std::string_view text = {});
  bool ok() const { return !failed_; }
  // Notes a failure found elsewhere (the end of a print command).
  void fail() { failed_ = true; }
  Program& program() { return p_; }
  int port() const { return port_; }

 private:
  Program& p_;
  int port_;
  bool failed_ = false;
};

// The text without its outer blanks, word-wrapped to PageWidth - 3 columns:
// each line up to and including its break position (a carriage return at
// the break is not printed), the rest continuing without its leading
// blanks. An empty text prints nothing.
void PrintWrappedLine(PrinterOutput& out, std::string_view text);

}  // namespace pel
