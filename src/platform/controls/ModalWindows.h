// Closing every open modal dialog and popup at once, as if each were cancelled.
#pragma once

// Questions and file dialogs run in event loops of their own, inside the handler that asked.
namespace modal_windows {

// Closes every open modal dialog and popup as if cancelled. True while a nested event loop
// is still running, so that whatever its handler uses must stay until it has returned.
bool closeAll();

} // namespace modal_windows
