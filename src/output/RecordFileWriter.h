#pragma once
// A pupil's finished record as a word-processor file.

namespace pel {

struct Program;

// Writes the pupil's record file from the pupil record in memory.
void WriteRecordFile(Program& p, int pupilSlot);

// Lets the teacher change the pupil's record file name.
void RecordFileNameDialog(Program& p, int pupilSlot);

}  // namespace pel
