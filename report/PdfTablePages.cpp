/*
 * Writes the title PDF's bytes unchanged, then appends the table pages as new objects through
 * PdfObjects. The main thread makes the even pages and takes in the fonts. A second thread makes
 * the odd pages into a small queue that the main thread drains in page order, so both threads lay
 * out and compress at once. After every page is written come the fonts, one resource dictionary
 * shared by all table pages, the rewritten page tree and the cross-reference section.
 */
#include "report/PdfTablePages.h"

#include "core/files/BlockBuffer.h"
#include "report/PdfFonts.h"
#include "report/PdfObjects.h"
#include "report/PdfTail.h"
#include "report/ReportDocument.h"
#include "report/RowTexts.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <zlib.h>

namespace reports {

namespace {

// Pages the second thread may have ready ahead of the writing; more would only hold memory.
constexpr std::size_t kPagesAhead = 2;

// Lays out a table page and compresses its content; one for each thread.
class PageMaker
{
public:
    PageMaker(const ReportDocument& document, const PdfPageFrame& frame, PdfFonts& fonts, bool addFonts)
        : document_(document), frame_(frame), fonts_(fonts), addFonts_(addFonts)
    {
        // A failed init is kept in ready_, so make() returns empty rather than using a stream that
        // was never set up.
        ready_ = deflateInit(&zip_, Z_BEST_SPEED) == Z_OK;
    }
    ~PageMaker()
    {
        if (ready_)
            deflateEnd(&zip_);
    }
    PageMaker(const PageMaker&) = delete;
    PageMaker& operator=(const PageMaker&) = delete;

    // Table page `k`'s content, compressed; empty when the compressor failed.
    QByteArray make(int k)
    {
        text_.resize(0); // keeps the room of the page before
        appendPageContent(text_, document_.tablePage(k, rowTexts_), frame_, fonts_, addFonts_);
        // deflateReset reuses the stream for each page, so total_out counts this page only.
        if (!ready_ || deflateReset(&zip_) != Z_OK)
            return {};
        // deflateBound sizes the output for the whole input, so a single Z_FINISH call must end
        // the stream; any other result is taken as failure.
        QByteArray packed(qsizetype(deflateBound(&zip_, uLong(text_.size()))), Qt::Uninitialized);
        zip_.next_in = reinterpret_cast<Bytef*>(text_.data());
        zip_.avail_in = uInt(text_.size());
        zip_.next_out = reinterpret_cast<Bytef*>(packed.data());
        zip_.avail_out = uInt(packed.size());
        if (deflate(&zip_, Z_FINISH) != Z_STREAM_END)
            return {};
        packed.resize(qsizetype(zip_.total_out));
        return packed;
    }

private:
    const ReportDocument& document_;
    const PdfPageFrame& frame_;
    PdfFonts& fonts_;
    const bool addFonts_;
    RowTexts rowTexts_; // this thread's own
    QByteArray text_;
    z_stream zip_{};
    bool ready_ = false;
};

// Every other page (the odd ones) made on a second thread, handed over in order.
class SecondThread
{
public:
    SecondThread(const ReportDocument& document, const PdfPageFrame& frame, PdfFonts& fonts, int pages)
        : maker_(document, frame, fonts, false)
    {
        thread_ = std::thread([this, pages] {
            // Only odd pages are made here (1, 3, 5, ...), in the order next() hands them out.
            for (int k = 1; k < pages; k += 2) {
                QByteArray page = maker_.make(k);
                std::unique_lock lock(mutex_);
                // Waits while kPagesAhead pages are queued; a stop request ends the loop even if
                // pages are left.
                changed_.wait(lock, [&] { return ready_.size() < kPagesAhead || stop_; });
                if (stop_)
                    return;
                ready_.push_back(std::move(page));
                changed_.notify_all();
            }
        });
    }

    ~SecondThread()
    {
        {
            std::lock_guard lock(mutex_);
            // Setting stop_ wakes a thread that is waiting for room. A thread busy making a page
            // finishes that page, then sees stop_ and returns, so join() does not hang.
            stop_ = true;
            changed_.notify_all();
        }
        thread_.join();
    }

    QByteArray next()
    {
        std::unique_lock lock(mutex_);
        // Blocks until the second thread queues a page; the main thread asks only for odd pages,
        // which arrive in order.
        changed_.wait(lock, [&] { return !ready_.empty(); });
        QByteArray page = std::move(ready_.front());
        ready_.pop_front();
        // Frees room in the queue for the second thread.
        changed_.notify_all();
        return page;
    }

private:
    PageMaker maker_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<QByteArray> ready_;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace

bool tablePagesEmbeddable(const ReportDocument& document)
{
    // A document with no table pages has nothing to embed. Only the fonts of table page 0 are
    // checked.
    if (document.pageCount() <= document.titlePages())
        return false;
    const TablePage page = document.tablePage(0);
    for (const auto* texts : {&page.texts, &page.footer})
        for (const GlyphText& text : *texts)
            if (!TrueTypeFont::fromTables(text.font))
                return false;
    return true;
}

PdfPagesResult writeWithTablePages(const ReportDocument& document, const QByteArray& titlePdf, QIODevice& out,
                                   const PdfPageFrame& frame, const QSizeF& pagePoints,
                                   const std::function<bool(int, int)>& progress)
{
    const std::optional<PdfTail> tail = readPdfTail(titlePdf);
    if (!tail)
        return PdfPagesResult::Failed;
    BlockBuffer blocks(out);
    // PdfObjects starts its count at the title PDF's size, so every recorded offset is measured
    // from the start of the file.
    if (blocks.write(titlePdf) != titlePdf.size())
        return PdfPagesResult::Failed;
    PdfObjects objects(blocks, titlePdf.size());
    // New numbers start at the old trailer's /Size. The resource dictionary takes the first one,
    // since every page refers to it.
    int next = tail->size;
    const int resources = next++;
    const QByteArray ref = " 0 R";
    const QByteArray entries = "/Parent " + QByteArray::number(tail->pagesObject) + ref + "\n/Resources "
                               + QByteArray::number(resources) + ref + "\n/MediaBox [0 0 "
                               + QByteArray::number(pagePoints.width()) + ' ' + QByteArray::number(pagePoints.height())
                               + "]\n";
    const int tablePages = document.pageCount() - document.titlePages();
    PdfFonts fonts;
    QByteArray kids;
    for (const QByteArray& kid : tail->kids)
        kids += kid + '\n';
    {
        // The first page takes in the fonts every page uses before the second thread starts.
        PageMaker maker(document, frame, fonts, true);
        // Page 0 is made before SecondThread exists, so its fonts are taken in before any odd page
        // looks them up.
        QByteArray first = maker.make(0);
        SecondThread second(document, frame, fonts, tablePages);
        for (int k = 0; k < tablePages; ++k) {
            // Even pages come from this thread and odd ones from the second: with three pages, 0
            // is made here, 1 comes from next(), and 2 is made here.
            const QByteArray packed = k == 0 ? std::move(first) : k % 2 == 0 ? maker.make(k) : second.next();
            const int page = next++;
            const int content = next++;
            kids += QByteArray::number(page) + ref + '\n';
            if (packed.isEmpty() || !objects.deflatedStream(content, packed)
                || !objects.object(page, "<<\n/Type /Page\n/Contents " + QByteArray::number(content) + ref + '\n'
                                             + entries + ">>"))
                return PdfPagesResult::Failed;
            // With two title pages, table page 0 reports 3 of the whole count. Returning here
            // closes the block, which stops and joins the second thread.
            if (progress && !progress(document.titlePages() + k + 1, document.pageCount()))
                return PdfPagesResult::Stopped;
        }
    }
    // Runs after the block closes, so the second thread has been joined and every font's glyph set
    // is complete.
    const std::optional<QByteArray> fontEntries = fonts.write(objects, [&] { return next++; });
    if (!fontEntries)
        return PdfPagesResult::Failed;
    objects.object(resources, "<<\n/ColorSpace << /CSp /DeviceRGB >>\n"
                              "/ExtGState << /GSa << /Type /ExtGState /SA true /SM 0.02 /ca 1.0 /CA 1.0 /AIS false "
                              "/SMask /None >> >>\n/Font <<\n"
                                  + *fontEntries + ">>\n>>");
    // The page tree keeps its old number; this object replaces it and lists the title pages' kids
    // followed by each table page.
    objects.object(tail->pagesObject, "<<\n/Type /Pages\n/Kids [\n" + kids + "]\n/Count "
                                          + QByteArray::number(document.pageCount()) + "\n>>");
    // /Size is one past the highest number used.
    objects.finish(*tail, next);
    const bool sent = blocks.finish();
    // The object writes above are not checked one by one; objects.failed() covers them all.
    return sent && !objects.failed() ? PdfPagesResult::Written : PdfPagesResult::Failed;
}

} // namespace reports
