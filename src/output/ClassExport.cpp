#include "output/ClassExport.h"

#include <chrono>
#include <string>
#include <utility>

#include "data/ClassListFile.h"
#include "data/FileGuard.h"
#include "data/PupilRecordFile.h"
#include "output/RecordFileWriter.h"
#include "output/Utf8RecordFile.h"
#include "screen/platform/PdfConverter.h"
#include "program/Program.h"
#include "screen/ErrorHandling.h"
#include "screen/Screen.h"
#include "screen/Text.h"

namespace pel {

std::string DosProblem(const DosError& e) {
  switch (e.code) {
    case dos::kDiskFull: return "the disk is full";
    case dos::kPermissionDenied: return "the disk or directory may not be written";
    case dos::kAccessError: return "the file is read-only";
    case dos::kPathNotFound: return "the directory does not exist";
    case dos::kDiskNotReady: return "the drive " + e.device + " is not ready";
    case dos::kBadFileName: return "the file name is not allowed";
    default: return "error " + std::to_string(e.code);
  }
}

std::string ExportQuestions::since(size_t before) const {
  if (asked.size() <= before) return {};
  return "the program would have asked: " + FileQuestionText(asked.back());
}

void AnswerFileQuestionsForExport(Program& p, ExportQuestions& questions) {
  p.dataHooks.askAboutFile = [&questions](const FileQuestion& question) {
    questions.asked.push_back(question);
    return FileAnswer::Stop;
  };
}

namespace {

constexpr size_t kDosBaseNameLength = 8;
constexpr size_t kDosExtensionLength = 3;
constexpr int kRtfInfoLine = 3;
constexpr const char* kPdfExtension = "PDF";

// The converter's time: a start and a few seconds a record.
std::chrono::seconds PdfTimeLimit(size_t records) {
  constexpr int kStart = 60;
  constexpr int kPerRecord = 10;
  return std::chrono::seconds(kStart + kPerRecord * static_cast<int>(records));
}  // the document information: the fourth header line, from 0

// A part of a DOS file name that is kept as given: every character one a
// file name may hold, at most `longest` of them.
bool KeptAsGiven(std::string_view part, size_t longest) {
  return part.size() <= longest && CleanRecordFileName(part) == RaiseLetters(part);
}

// The one Rich Text document's information names the class, not the
// first pupil whose header it took.
void NameClassInDocument(Program& p, std::string& document) {
  size_t from = 0;
  for (int line = 0; line < kRtfInfoLine; ++line) {
    from = document.find("\r\n", from);
    if (from == std::string::npos) return;
    from += 2;
  }
  const size_t to = document.find("\r\n", from);
  if (to == std::string::npos || document.compare(from, 6, "{\\info") != 0) return;
  document.replace(from, to - from, RtfInfoLine(p, ClassDocumentTitle(p), ClassDocumentSubject(p)));
}

// Writes the bytes unless the file is there and may not be replaced.
void WriteExported(Program& p, ExportedFile& file, const std::string& bytes, bool overwrite) {
  if (!overwrite && p.dos.exists(file.path)) {
    file.problem = "the file exists (give --overwrite to replace it)";
    return;
  }
  const DosError e = p.dos.replaceFile(file.path, bytes);
  if (e) {
    file.problem = "not written: " + DosProblem(e);
    return;
  }
  file.written = true;
}

// The record of the pupil in the slot as a file, or its problem. `kept`
// holds the subject descriptions and phrase lists read for the pupils
// before, so that each file is read once for the class; a question asked
// on the way lets them all go, so that the next pupil reads them afresh.
bool BuildPupil(Program& p, const ExportQuestions& questions, int slot, OutputFormat format, ExportedFile& file,
                std::string& bytes, RecordSources& kept) {
  // The bytes are made in the storage `bytes` brings, where it has any.
  std::string room = std::move(bytes);
  const size_t before = questions.asked.size();
  const bool loaded = LoadPupilRecord(p, slot, p.startup.schoolYear);
  file.problem = questions.since(before);
  if (!loaded && file.problem.empty()) file.problem = "the record could not be read";
  if (!file.problem.empty()) return false;
  BuiltRecordFile built = BuildRecordFile(p, slot, format, nullptr, &kept, &room);
  file.problem = questions.since(before);
  if (!file.problem.empty()) {
    kept = RecordSources{};
    return false;
  }
  if (built.incomplete) file.problem = "incomplete: phrase lists or subject descriptions could not be read";
  bytes = std::move(built.bytes);
  return true;
}

// Joins the pupils' files into one document: one Rich Text header, each
// record but the last without the brace that ends the document and a page
// break after it; the text formats with a form feed before each record
// but the first.
void AppendToDocument(std::string& document, const std::string& record, OutputFormat format, bool first) {
  if (format != OutputFormat::RichText) {
    if (!first) document += '\f';
    document += record;
    return;
  }
  size_t at = 0;
  if (!first) {
    for (int line = 0; line < 5 && at != std::string::npos; ++line) at = record.find("\r\n", at) + 2;
    // The previous record's end of document becomes a page break.
    if (document.size() >= 3 && document.compare(document.size() - 3, 3, "}\r\n") == 0) {
      document.erase(document.size() - 3);
      document += "\r\n\\page\r\n";
    }
  }
  document.append(record, std::min(at, record.size()));
}
}  // namespace

std::string OneDocumentFileName(std::string_view name, const std::string& extension) {
  const size_t dot = name.rfind('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view own = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || !KeptAsGiven(base, kDosBaseNameLength) || !KeptAsGiven(own, kDosExtensionLength)) return {};
  if (dot != std::string_view::npos && own.empty()) return {};  // "CLASS." names no extension
  const std::string ending = dot == std::string_view::npos ? extension : RaiseLetters(own);
  return RaiseLetters(base) + (ending.empty() ? "" : "." + ending);
}

std::string NoDosFileName(std::string_view name) {
  return std::string(name) + " is no DOS file name (a name of up to " + std::to_string(kDosBaseNameLength) +
         " letters or digits, with an extension of up to " + std::to_string(kDosExtensionLength) + " or none)";
}

std::string ClassDocumentTitle(const Program& p) {
  const std::string& group = p.classList.yearGroup;
  return RaiseLetters(group.empty() ? "Class" : group) + p.startup.schoolYearText;
}

std::string ClassDocumentSubject(const Program& p) {
  const std::string& school = p.settings.schoolName;
  const std::string& group = p.classList.yearGroup;
  return (school.empty() ? "" : school + " ") + (group.empty() ? "Class" : group) +
         " National Curriculum Records for" + p.startup.schoolYearText;
}

std::vector<ExportedFile> ExportClassRecords(Program& p, const ClassExportOptions& options,
                                             const ExportProgress& progress) {
  std::vector<ExportedFile> files;
  ExportQuestions questions;
  const FileQuestionAsker asker = p.dataHooks.askAboutFile;
  AnswerFileQuestionsForExport(p, questions);
  struct PutBack {
    Program& p;
    const FileQuestionAsker& asker;
    ~PutBack() { p.dataHooks.askAboutFile = asker; }
  } putBack{p, asker};
  const std::string directory = p.settings[Setting::WordProcessorDirectory];
  if (directory.empty() || !p.dos.directoryExists(directory + ".")) {
    ExportedFile none;
    none.problem = directory.empty() ? "no word-processor directory is set (Ctrl+W in the program sets it)"
                                     : "the word-processor directory " + directory + " does not exist";
    files.push_back(none);
    return files;
  }
  // A PDF is made from the Rich Text file, whatever format the settings name.
  const OutputFormat format = options.pdf ? OutputFormat::RichText : OutputFormatOf(p.settings);
  std::vector<int> slots;
  for (int slot = 1; slot <= kClassSlots; ++slot) {
    if (!p.classList.slot(slot).empty()) slots.push_back(slot);
  }
  const int total = static_cast<int>(slots.size());
  const std::string extension = options.pdf ? std::string(kPdfExtension) : p.settings[Setting::RecordFileExtension];
  // A file per pupil: the records are all made before the first is
  // written, so that making them goes on while the names of the
  // word-processor directory are read (which the first write waits for).
  // With --pdf they are converted in one run of the converter in between.
  struct Made {
    ExportedFile file;
    std::string bytes;  // in the form they are written in
    bool built = false;
  };
  std::vector<Made> toWrite;

  std::string document;
  ExportedFile whole;
  if (!options.oneFile.empty()) {
    whole.path = directory + OneDocumentFileName(options.oneFile, extension);
  }
  int done = 0;
  bool firstInDocument = true;
  RecordSources kept;
  // A pupil's bytes; for the one document, the storage of the one before
  // is used again for the next.
  std::string bytes;
  for (int slot : slots) {
    const Pupil& pupil = p.classList.slot(slot);
    ExportedFile file;
    file.pupilName = pupil.firstName + " " + pupil.surname;
    if (BuildPupil(p, questions, slot, format, file, bytes, kept)) {
      if (options.oneFile.empty()) {
        file.path = directory + (options.pdf ? RecordFileBaseName(p, slot) + "." + kPdfExtension
                                             : RecordFileName(p, slot));
        toWrite.push_back(Made{file, options.utf8 ? RecordFileAsUtf8(bytes, format) : std::move(bytes), true});
        continue;
      }
      // The document information names the class: put into the first
      // record's header, which becomes the document's.
      if (firstInDocument && format == OutputFormat::RichText) NameClassInDocument(p, bytes);
      AppendToDocument(document, bytes, format, firstInDocument);
      // Room for the whole class at once, judged by its first record:
      // the document then grows without being moved again and again.
      if (firstInDocument) document.reserve(document.size() * static_cast<size_t>(total) * 9 / 8);
      firstInDocument = false;
      file.path = whole.path;
      file.written = true;
    }
    if (options.oneFile.empty()) {
      toWrite.push_back(Made{file, std::string(), false});  // not built: reported in its turn
      continue;
    }
    ++done;
    if (progress) progress(file, done, total);
    if (!file.problem.empty()) files.push_back(file);
  }
  if (options.oneFile.empty()) {
    if (options.pdf) {
      std::vector<std::string> documents;
      for (const Made& made : toWrite) {
        if (made.built) documents.push_back(made.bytes);
      }
      const PdfConversion pdf = ConvertRichTextToPdf(documents, PdfTimeLimit(documents.size()));
      size_t next = 0;
      for (Made& made : toWrite) {
        if (!made.built) continue;
        made.bytes = pdf.pdfs[next++];
        if (made.bytes.empty()) {
          made.file.problem = "not converted to PDF: " + pdf.problem;
          made.built = false;
        }
      }
    }
    for (Made& made : toWrite) {
      if (made.built) {
        const std::string missing = made.file.problem;
        WriteExported(p, made.file, made.bytes, options.overwrite);
        if (made.file.problem.empty()) made.file.problem = missing;
      }
      ++done;
      if (progress) progress(made.file, done, total);
      files.push_back(made.file);
    }
  }
  if (!options.oneFile.empty()) {
    if (firstInDocument) {
      whole.problem = "no record could be put into it";
    } else {
      if (options.pdf) {
        const PdfConversion pdf = ConvertRichTextToPdf({document}, PdfTimeLimit(slots.size()));
        if (pdf.pdfs[0].empty()) {
          whole.problem = "not converted to PDF: " + pdf.problem;
        } else {
          WriteExported(p, whole, pdf.pdfs[0], options.overwrite);
        }
      } else {
        if (options.utf8) {
          WriteExported(p, whole, RecordFileAsUtf8(document, format), options.overwrite);
        } else {
          WriteExported(p, whole, document, options.overwrite);
        }
      }
    }
    files.push_back(whole);
  }
  return files;
}

}  // namespace pel
