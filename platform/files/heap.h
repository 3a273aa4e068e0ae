#pragma once

namespace kv {

// Lets the process heap be backed by large pages where the system allows it for
// memory that asks (transparent huge pages in "madvise" mode). The start of the
// program makes tens of thousands of small allocations (controls, table state, the
// names of the object list); on a virtual machine every first touch of a small page
// is a costly fault, and a large page takes one fault for 512 of them. Call first in
// main, before the allocations it is meant for; harmless where large pages are off.
void preferLargeHeapPages();

} // namespace kv
