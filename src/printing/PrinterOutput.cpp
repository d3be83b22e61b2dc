/*
 * Turns printer codes and text into bytes for one port. Lines, wrapped or not, all pass through
 * send, which holds the failure flag: the first failed write sets it, and later calls return false
 * without touching the port.
 */
#include "printing/PrinterOutput.h"

#include <algorithm>

#include "screen/ScreenKit.h"
#include "screen/Text.h"
#include "screen/ErrorHandling.h"
#include "program/Program.h"

namespace pel {

std::string DecodePrinterCodes(std::string_view codes) {
  std::string bytes;
  size_t i = 0;
  while (i < codes.size()) {
    if (codes[i] != '/') {
      bytes += codes[i++];
      continue;
    }
    if (i + 1 < codes.size() && codes[i + 1] == '/') {
      bytes += '/';
      i += 2;
      continue;
    }
    size_t j = i + 1;
    // Kept below 256 at every digit, so long numbers cannot overflow: "/300/" gives 300 - 256 =
    // 44.
    int value = 0;
    while (j < codes.size() && codes[j] >= '0' && codes[j] <= '9') value = (value * 10 + (codes[j++] - '0')) % 256;
    // A group needs a digit and a closing slash; "/27" without one is copied as three plain
    // characters.
    if (j > i + 1 && j < codes.size() && codes[j] == '/') {
      bytes += static_cast<char>(value);
      i = j + 1;
    } else {
      bytes += codes[i++];  // not a group: the slash stands for itself
    }
  }
  return bytes;
}

bool PrinterOutput::send(std::string_view bytes) {
  if (failed_) return false;
  if (bytes.empty()) return true;
  // Sending is always in the printer's situation, also after a step that
  // was abandoned.
  const ErrorContextScope printing(p_, context::kPrinting);
  const std::string data(bytes);
  if (!Attempt(p_, [&] { return p_.printers.write(port_, data); })) failed_ = true;
  return !failed_;
}

bool PrinterOutput::line(std::string_view text) {
  std::string data(text);
  data += "\r\n";
  return send(data);
}

void PrintWrappedLine(PrinterOutput& out, std::string_view textIn) {
  const int width = std::max(out.program().settings.number(Setting::PageWidth) - 3, 1);
  std::string text = TrimBlanks(textIn);
  while (!text.empty() && out.ok()) {
    const int at = FindLineBreak(text, width);
    // At least one character is taken each round, so the loop ends whatever break position comes
    // back.
    const size_t end = static_cast<size_t>(std::max(at, 1));
    // line() adds its own carriage return.
    const bool carriageReturn = text[end - 1] == '\r';
    out.line(std::string_view(text).substr(0, carriageReturn ? end - 1 : end));
    const size_t next = text.find_first_not_of(' ', end);
    text = next == std::string::npos ? std::string() : text.substr(next);
  }
}

}  // namespace pel
