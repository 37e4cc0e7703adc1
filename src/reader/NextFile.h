// Opening the next or the previous file of a numbered series.
#pragma once

class Program;

namespace next_file {

// Opens the next (+1) or previous (-1) file of a numbered series, if there is one.
void StepNumberedFile(Program& program, int direction);

} // namespace next_file
