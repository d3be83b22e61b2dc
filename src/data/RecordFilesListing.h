#pragma once
// The listing of the record files already in the word-processor directory
// (Ctrl+D on the class list screen), with the free space on its drive.

namespace pel {

struct Program;

// Shows the record files (the extension RecordFileExtension in the
// directory WordProcessorDirectory) in a window until Space or Escape; the
// screen is as before afterwards.
void ShowRecordFiles(Program& p);

}  // namespace pel
