#pragma once
// How the process heap serves the large buffers a full logger memory brings: half a million chart
// points, table rows, listing pages, file images.

namespace heap {

// Blocks up to 32 MiB come from the heap and are kept for reuse when freed, instead of being mapped
// afresh and returned at once: every freshly mapped page costs a page fault on first touch. Once
// per process; later calls do nothing.
void keepFreedBlocksForReuse();

// keepFreedBlocksForReuse(), and the heap grown ahead by 128 MiB that the system may back with
// huge pages: one fault then maps 2 MiB instead of 4 KiB, which makes the first look at a full
// memory several times cheaper. Costs address space, not memory: only what is touched is
// resident. For the window, which holds such data for as long as it runs.
void prepareForLargeData();

} // namespace heap
