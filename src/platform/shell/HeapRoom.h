#pragma once
// The heap of the program's main thread, made ready before anything else runs:
// it grows in steps of several megabytes rather than a few pages, and the
// system is asked to back it with huge pages. On a machine where the first
// touch of every small page is dear (a virtual machine pays for the page in
// its own tables and again in the host's), a start of the program and its
// first computation touch some thousands of new pages of heap: database pages,
// window images, row buffers. Nothing else changes: what is allocated and
// freed stays the same.
//
// Call it first thing in main(), before the application object. Elsewhere than
// Linux with the GNU C library, and under a sanitizer's allocator, it does
// nothing.

namespace shell {

void prepareHeap();

}  // namespace shell
