// Remembering where the reader window stood and how large it was, and full screen (F11).
#pragma once

class Form1;

// The reader window's size and place across runs, and full screen.
namespace window_place {

void Save(Form1& form1);
// False when no place was saved yet (the window keeps its first-run size).
bool Restore(Form1& form1);
// F11: full screen and back to the window as it was.
void SetFullScreen(Form1& form1, bool fullScreen);

} // namespace window_place
