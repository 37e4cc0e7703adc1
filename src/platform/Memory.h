// How the program's big buffers use memory: large pages, freed blocks given back at once, and
// long moves shared between two cores.
#pragma once

#include <QtGlobal>

#include <cstddef>

// A whole novel's text is hundreds of megabytes filled at once, and read in pieces of a few.
namespace memory {

// Asks for large pages under the whole 2 MiB pages inside [data, data + bytes), best before
// they are written: faulting a book in 4 KiB pages costs far more than writing it (on a virtual
// machine ten times more), in 2 MiB pages little. Smaller buffers, and systems without large
// pages, are left as they are.
void adviseLargePages(const void* data, qsizetype bytes);

// From now on blocks of 1 MiB and more are mapped each for itself and given back to the system
// as soon as they are freed: the allocator would otherwise keep the pieces of a book read in
// the background as its own spare room, resident beside the whole text. Called once at start.
void giveBackLargeBlocks();

// As memmove: `bytes` from `from` to `to`, the two ranges overlapping or not. A move of tens of
// megabytes (an edit far from the last one in a whole novel) is shared with a second thread,
// since one core moves memory at about half the speed two do.
void move(void* to, const void* from, std::size_t bytes);

} // namespace memory
