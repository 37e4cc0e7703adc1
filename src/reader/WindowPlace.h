// Remembering where the reader window stood and how large it was, and full screen (F11).
#pragma once

class Program;

// The reader window's size and place across runs, and full screen.
namespace window_place {

void Save(Program& program);
// False when no place was saved yet (the window keeps its first-run size).
bool Restore(Program& program);
// F11: full screen and back to the window as it was.
void SetFullScreen(Program& program, bool fullScreen);

} // namespace window_place
