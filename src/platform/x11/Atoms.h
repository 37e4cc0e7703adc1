// Asking the X server for an atom by its name, and freeing the replies xcb hands out.
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
// An xcb reply, freed as xcb wants it.
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

// XCB_ATOM_NONE when the server could not answer.
xcb_atom_t internAtom(xcb_connection_t* c, const char* name);
