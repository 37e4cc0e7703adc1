// Backing big buffers with the kernel's large pages, where it has them.
#pragma once

#include <QtGlobal>

// A whole novel's text is hundreds of megabytes filled at once: faulting that in 4 KiB pages
// costs far more than writing it (on a virtual machine ten times more), in 2 MiB pages little.
namespace large_pages {

// Asks for large pages under the whole 2 MiB pages inside [data, data + bytes), best before
// they are written; smaller buffers and systems without large pages are left as they are.
void advise(const void* data, qsizetype bytes);

} // namespace large_pages
