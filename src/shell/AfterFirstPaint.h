// Putting off work a window's first picture does not need until that picture is on screen.
#pragma once

#include <functional>

class QWidget;

// Runs `work` once, as soon as `window` has painted for the first time and the event loop
// is back (the picture has gone to the screen by then), or `latestMs` after this call,
// whichever comes first: a window out of sight may never paint.
void afterFirstPaint(QWidget& window, int latestMs, std::function<void()> work);
