#pragma once
// Text from one character set to another through the C library's iconv:
// the Windows character set and UTF-8 of files made on other systems.

#include <string>
#include <string_view>

namespace pel {

// Converts `text` from the character set `from` to `to` (iconv's names:
// "UTF-8", "WINDOWS-1252"). False, with `out` holding what was converted
// before it, when the text holds a sequence that is not valid in `from`
// or has no character in `to`; `badAt` then tells the byte where it
// stopped.
bool ConvertText(std::string_view text, const char* from, const char* to, std::string& out, size_t* badAt = nullptr);

// Windows-1252 text as UTF-8. The five byte values the Windows character
// set leaves undefined become the control characters of the same number,
// as ISO 8859-1 reads them, so that every byte converts.
std::string Windows1252ToUtf8(std::string_view text);

}  // namespace pel
