#pragma once
// A record file of the text formats for reading on Linux: "ASCII Text"
// (code page 437) and "ANSI Text" (the Windows character set) as UTF-8
// with a line feed alone ending each line. Form feeds and tabs stay.
// Rich Text names its own character set and is never converted.

#include <string>
#include <string_view>

#include "output/RichTextEncoding.h"

namespace pel {

// The bytes of a built record file (or of the one document of a class) of
// the given format as UTF-8 text; Rich Text comes back unchanged.
std::string RecordFileAsUtf8(std::string_view bytes, OutputFormat format);

}  // namespace pel
