#pragma once
// Long runs of pages allocate and free large blocks for every page (Qt's PDF writer takes two
// 16 MiB buffers to compress each page's content, besides the compressor's own state). By default
// the C library maps such blocks from the system and gives them back after every page, and the
// fresh pages fault in again for the next one: a fifth of a long listing's time.
// Called before pages are made, this keeps freed memory (up to 64 MiB) for reuse, for the rest of
// the run. Without glibc it does nothing.
namespace reports {

void keepFreedMemoryForReuse();

} // namespace reports
