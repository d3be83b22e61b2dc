// Rich Text record files opened by a real word processor (LibreOffice,
// headless): their text must be the text of the ANSI file, and the fonts,
// sizes, bold and italic, underlining, alignment, indents, margins and
// page breaks those of the style. The documents are converted to plain
// text and to the flat OpenDocument XML, which is read here.

#include <gtest/gtest.h>
#include <iconv.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "output/ClassExport.h"
#include "data/PupilRecordFile.h"
#include "output/RecordHome.h"

namespace pel {
namespace {

namespace fs = std::filesystem;
using testing::Entry;
using testing::FullRecord;
using testing::Item;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool HaveSoffice() { return std::system("command -v soffice >/dev/null 2>&1") == 0; }

// Converts the files to the format ("txt:Text (encoded):UTF8", "fodt")
// beside them, with a private profile so that tests can run side by side.
void Convert(const fs::path& directory, const std::vector<std::string>& files, const std::string& format) {
  std::string command = "cd '" + directory.string() + "' && HOME='" + directory.string() +
                        "' soffice -env:UserInstallation=file://" + (directory / "profile").string() +
                        " --headless --convert-to '" + format + "' --outdir '" + directory.string() + "'";
  for (const std::string& f : files) command += " '" + f + "'";
  command += " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

std::string Cp1252ToUtf8(const std::string& text) {
  iconv_t cd = ::iconv_open("UTF-8", "CP1252");
  std::string out(text.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* o = out.data();
  size_t outLeft = out.size();
  ::iconv(cd, &in, &inLeft, &o, &outLeft);
  ::iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

// Lines without leading blanks (the text formats put one before area
// titles), form feeds and the blank-keeping marks the reader puts into
// runs of blanks (U+2006).
std::vector<std::string> NormalLines(std::string text, const std::string& lineEnd) {
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  for (size_t at; (at = text.find("\xE2\x80\x86")) != std::string::npos;) text.erase(at, 3);
  std::vector<std::string> lines;
  size_t from = 0;
  while (from <= text.size()) {
    size_t end = text.find(lineEnd, from);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(from, end - from);
    line.erase(std::remove(line.begin(), line.end(), '\f'), line.end());
    const size_t first = line.find_first_not_of(' ');
    lines.push_back(first == std::string::npos ? "" : line.substr(first));
    from = end + lineEnd.size();
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// The flat document: its automatic styles by name and its paragraphs
// with their style and the styles of their spans.
struct Document {
  std::map<std::string, std::string> styles;  // name: the style's XML
  std::string pageLayout;
  struct Paragraph {
    std::string style;
    std::string text;
    std::vector<std::pair<std::string, std::string>> spans;  // style, text
  };
  std::vector<Paragraph> paragraphs;

  explicit Document(const std::string& xml) {
    static const std::regex style(R"re(<style:style style:name="([^"]+)"[\s\S]*?</style:style>)re");
    for (std::sregex_iterator i(xml.begin(), xml.end(), style), end; i != end; ++i) styles[(*i)[1]] = (*i)[0];
    static const std::regex layout(R"re(<style:page-layout-properties fo:page-width[^>]*>)re");
    std::smatch m;
    if (std::regex_search(xml, m, layout)) pageLayout = m[0];
    const size_t body = xml.find("<office:text");
    const std::string text = body == std::string::npos ? std::string() : xml.substr(body);
    static const std::regex paragraph(R"re(<text:p text:style-name="([^"]+)"(/>|>([\s\S]*?)</text:p>))re");
    static const std::regex span(R"re(<text:span text:style-name="([^"]+)">([\s\S]*?)</text:span>)re");
    for (std::sregex_iterator i(text.begin(), text.end(), paragraph), end; i != end; ++i) {
      Paragraph p{(*i)[1], Plain((*i)[3]), {}};
      const std::string inner = (*i)[3];
      for (std::sregex_iterator j(inner.begin(), inner.end(), span); j != end; ++j) {
        p.spans.emplace_back((*j)[1], Plain((*j)[2]));
      }
      paragraphs.push_back(p);
    }
  }
  static std::string Plain(std::string xml) {
    xml = std::regex_replace(xml, std::regex("<text:tab/>"), "\t");
    xml = std::regex_replace(xml, std::regex("<text:s/>"), " ");
    xml = std::regex_replace(xml, std::regex("<[^>]+>"), "");
    return xml;
  }
  // The paragraph whose text begins with `start`.
  const Paragraph& find(const std::string& start) const {
    for (const Paragraph& p : paragraphs) {
      if (p.text.rfind(start, 0) == 0) return p;
    }
    static const Paragraph none;
    ADD_FAILURE() << "no paragraph begins with " << start;
    return none;
  }
  // The style text of a paragraph and of its first span (or the
  // paragraph's own text properties when it has no span).
  std::string paragraphStyle(const std::string& start) const { return style(find(start).style); }
  std::string textStyle(const std::string& start) const {
    const Paragraph& p = find(start);
    return style(p.spans.empty() ? p.style : p.spans.front().first);
  }
  std::string style(const std::string& name) const {
    const auto i = styles.find(name);
    return i == styles.end() ? std::string() : i->second;
  }
};

bool Has(const std::string& style, const std::string& property) { return style.find(property) != std::string::npos; }

class RichTextReader : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveSoffice()) {
      GTEST_SKIP() << "LibreOffice (soffice) is not installed; scripts/deps.sh test installs it "
                      "(Debian package libreoffice-writer-nogui)";
    }
    char pattern[] = "/tmp/pel-reader-XXXXXX";
    dir = ::mkdtemp(pattern);
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir.empty()) fs::remove_all(dir, ignored);
  }
  // Writes the record in Rich Text and in ANSI text, converts the Rich
  // Text file, and checks the text against the ANSI file.
  Document check(FullRecord& h, const std::string& name) {
    std::ofstream(dir / (name + ".rtf"), std::ios::binary) << h.build(OutputFormat::RichText);
    const std::string ansi = h.build(OutputFormat::Ansi);
    Convert(dir, {name + ".rtf"}, "txt:Text (encoded):UTF8");
    Convert(dir, {name + ".rtf"}, "fodt");
    EXPECT_EQ(NormalLines(ReadAll(dir / (name + ".txt")), "\n"), NormalLines(Cp1252ToUtf8(ansi), "\r\n"));
    return Document(ReadAll(dir / (name + ".fodt")));
  }
  fs::path dir;
};

TEST_F(RichTextReader, TheDefaultStyle) {
  FullRecord h;
  const Document d = check(h, "default");
  const std::string school = d.textStyle("HILLSIDE SCHOOL");
  EXPECT_TRUE(Has(school, "style:font-name=\"Times New Roman\"")) << school;
  EXPECT_TRUE(Has(school, "fo:font-size=\"18pt\"")) << school;
  EXPECT_TRUE(Has(school, "fo:font-weight=\"bold\"")) << school;
  EXPECT_TRUE(Has(school, "style:text-underline-style=\"solid\"")) << school;
  EXPECT_TRUE(Has(d.paragraphStyle("HILLSIDE SCHOOL"), "fo:text-align=\"center\""));

  // Personal details: the heading bold, the value regular, both 12 points.
  const Document::Paragraph& name = d.find("Name:");
  ASSERT_EQ(name.spans.size(), 2u);
  EXPECT_EQ(name.spans[0].second, "Name:");
  EXPECT_TRUE(Has(d.style(name.spans[0].first), "fo:font-weight=\"bold\""));
  EXPECT_FALSE(Has(d.style(name.spans[1].first), "fo:font-weight=\"bold\""));
  EXPECT_TRUE(Has(d.style(name.spans[1].first), "fo:font-size=\"12pt\""));
  const Document::Paragraph& attendance = d.find("Total number of sessions");
  ASSERT_EQ(attendance.spans.size(), 4u);
  EXPECT_TRUE(Has(d.style(attendance.spans[2].first), "fo:font-weight=\"bold\""));

  // Area titles bold 14 points, indented 3 mm; descriptions italic and
  // justified; entries justified 12 points; paragraphs kept together.
  EXPECT_TRUE(Has(d.textStyle("READING"), "fo:font-size=\"14pt\""));
  EXPECT_TRUE(Has(d.textStyle("READING"), "fo:font-weight=\"bold\""));
  EXPECT_TRUE(Has(d.paragraphStyle("READING"), "fo:margin-left=\"0.1181in\""));
  EXPECT_TRUE(Has(d.textStyle("Stories and poems."), "fo:font-style=\"italic\""));
  EXPECT_TRUE(Has(d.paragraphStyle("Stories and poems."), "fo:text-align=\"justify\""));
  EXPECT_TRUE(Has(d.paragraphStyle("Jo reads"), "fo:text-align=\"justify\""));
  EXPECT_TRUE(Has(d.paragraphStyle("Jo reads"), "fo:keep-together=\"always\""));
  EXPECT_TRUE(Has(d.textStyle("Jo reads"), "fo:font-size=\"12pt\""));
  EXPECT_FALSE(Has(d.textStyle("Jo reads"), "fo:font-weight=\"bold\""));

  // A4 with margins of 25 mm.
  EXPECT_TRUE(Has(d.pageLayout, "fo:page-width=\"8.2681in\"")) << d.pageLayout;
  EXPECT_TRUE(Has(d.pageLayout, "fo:page-height=\"11.6929in\"")) << d.pageLayout;
  for (const char* side : {"top", "bottom", "left", "right"}) {
    EXPECT_TRUE(Has(d.pageLayout, std::string("fo:margin-") + side + "=\"0.9846in\"")) << side;
  }
}

TEST_F(RichTextReader, ACustomStyleWithSectionTitlesAndPageBreaks) {
  FullRecord h;
  Settings& s = h.program.settings;
  h.program.record.entry(9) = Entry({Item('A')});
  s[Setting::ShowCoreAreasTitle] = "Yes";
  s[Setting::ShowFoundationAreasTitle] = "Yes";
  s[Setting::FoundationAreasPageBreak] = "Yes";
  s[Setting::OtherAreasPageBreak] = "Yes";
  s[Setting::ActiveRichTextStyle] = "Custom Style 4";
  s[Setting::CustomStyle4Font] = "Arial";
  // Swiss; section headings italic 20 pt right-aligned dotted; area titles
  // bold italic 16 pt double underlined, indented 10 mm; descriptions
  // regular 11 pt centred; entries italic 10 pt left; signatures bold 9 pt;
  // margins 10, 20, 30 and 60 mm.
  const int values[] = {5, 2, 0, 2, 18, 2, 2, 2, 12, 1, 12, 3, 20, 4, 4, 4, 16, 3,
                        10, 1, 11, 2, 1, 3, 10, 1, 2, 2, 9, 10, 20, 30, 60};
  std::string options;
  for (int v : values) options += (std::to_string(v) + " ").substr(0, 2);
  s[Setting::CustomStyle4Options] = options;
  const Document d = check(h, "custom");

  EXPECT_TRUE(Has(d.textStyle("Core Subjects"), "fo:font-size=\"20pt\""));
  EXPECT_TRUE(Has(d.textStyle("Core Subjects"), "fo:font-style=\"italic\""));
  EXPECT_TRUE(Has(d.textStyle("Core Subjects"), "style:text-underline-style=\"dotted\""));
  EXPECT_TRUE(Has(d.paragraphStyle("Core Subjects"), "fo:text-align=\"end\""));
  EXPECT_FALSE(Has(d.paragraphStyle("Core Subjects"), "fo:break-before=\"page\""));
  EXPECT_TRUE(Has(d.paragraphStyle("Foundation Subjects"), "fo:break-before=\"page\""));
  // A page break without a title goes with the area title.
  EXPECT_TRUE(Has(d.paragraphStyle("GENERAL COMMENT"), "fo:break-before=\"page\""));
  EXPECT_FALSE(Has(d.paragraphStyle("READING"), "fo:break-before=\"page\""));

  const std::string title = d.textStyle("ART");
  EXPECT_TRUE(Has(title, "style:font-name=\"Arial\"")) << title;
  EXPECT_TRUE(Has(title, "fo:font-weight=\"bold\"")) << title;
  EXPECT_TRUE(Has(title, "fo:font-style=\"italic\"")) << title;
  EXPECT_TRUE(Has(title, "style:text-underline-type=\"double\"")) << title;
  EXPECT_TRUE(Has(d.paragraphStyle("ART"), "fo:margin-left=\"0.3937in\""));

  EXPECT_TRUE(Has(d.paragraphStyle("Stories and poems."), "fo:text-align=\"center\""));
  EXPECT_FALSE(Has(d.textStyle("Stories and poems."), "fo:font-style=\"italic\""));
  EXPECT_TRUE(Has(d.textStyle("Stories and poems."), "fo:font-size=\"11pt\""));
  EXPECT_FALSE(Has(d.paragraphStyle("Jo reads"), "fo:keep-together=\"always\""));
  EXPECT_TRUE(Has(d.textStyle("Jo reads"), "fo:font-size=\"10pt\""));
  EXPECT_TRUE(Has(d.textStyle("Teacher"), "fo:font-size=\"9pt\""));
  EXPECT_TRUE(Has(d.textStyle("Teacher"), "fo:font-weight=\"bold\""));

  EXPECT_TRUE(Has(d.pageLayout, "fo:margin-left=\"0.3937in\"")) << d.pageLayout;
  EXPECT_TRUE(Has(d.pageLayout, "fo:margin-right=\"0.7874in\"")) << d.pageLayout;
  EXPECT_TRUE(Has(d.pageLayout, "fo:margin-top=\"1.1811in\"")) << d.pageLayout;
  EXPECT_TRUE(Has(d.pageLayout, "fo:margin-bottom=\"2.362")) << d.pageLayout;
}

TEST_F(RichTextReader, AWholeClassInOneDocumentHasAPageBreakBetweenPupils) {
  FullRecord h;
  Program& p = h.program;
  p.settings[Setting::RecordOutputFormat] = "Rich Text";
  p.classList.slot(2) = Pupil{2, "Cole", "Sam", "M", "010288"};
  h.write("-27/REC2_1.DAT", PupilRecordBytes(p.record, 16));
  p.record = PupilRecord{};
  ClassExportOptions options;
  options.oneFile = "CLASS";
  const std::vector<ExportedFile> files = ExportClassRecords(p, options);
  ASSERT_EQ(files.size(), 1u);
  ASSERT_TRUE(files[0].written) << files[0].problem;
  fs::copy_file(h.c() / "RECORDS" / "CLASS.REC", dir / "class.rtf");
  Convert(dir, {"class.rtf"}, "fodt");
  const Document d(ReadAll(dir / "class.fodt"));
  int schools = 0;
  for (const Document::Paragraph& para : d.paragraphs) {
    if (para.text.rfind("HILLSIDE SCHOOL", 0) != 0) continue;
    ++schools;
    EXPECT_EQ(Has(d.style(para.style), "fo:break-before=\"page\""), schools > 1) << schools;
  }
  EXPECT_EQ(schools, 2);
  EXPECT_EQ(d.find("Name:").text, "Name: Jo Bell");
  int parents = 0;
  for (const Document::Paragraph& para : d.paragraphs) parents += para.text.rfind("Parent", 0) == 0;
  EXPECT_EQ(parents, 2);
}

}  // namespace
}  // namespace pel
