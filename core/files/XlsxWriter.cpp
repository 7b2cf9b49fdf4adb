#include "core/files/XlsxWriter.h"

#include "core/files/OutputFile.h"
#include "core/files/XlsxLibrary.h"
#include "core/files/ZipDirectory.h"
#include "core/text/ClockSeconds.h"

#include <QDir>
#include <QIODevice>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <xlsxwriter.h>

namespace {

// Day number of 1 January 1970.
constexpr double kUnixEpochDay = 25569;
// Spreadsheets know no date after 31 December 9999.
constexpr double kLastDay = 2958466;
// Rows 1 to 6 of column A hold the titles.
constexpr lxw_row_t kTitleRows = 6;
// The one sheet's part in the workbook file.
const QString kSheetPart = QStringLiteral("xl/worksheets/sheet1.xml");

// Frees a workbook that is dropped without writing its file.
struct WorkbookGuard
{
    const XlsxLibrary& lib;
    lxw_workbook* workbook;
    ~WorkbookGuard()
    {
        if (workbook)
            lib.workbookFree(workbook);
    }
    lxw_workbook* release()
    {
        lxw_workbook* w = workbook;
        workbook = nullptr;
        return w;
    }
};

// Copies of the finished workbook go to the target in pieces of this size.
constexpr qsizetype kCopyPiece = 1 << 20;

// An unnamed file in the temporary folder for the library to build the workbook in: it disappears
// with the program, however the program ends.
class ScratchFile
{
public:
    ScratchFile() = default;
    ~ScratchFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // errno on failure, else 0.
    int create(const QByteArray& folder)
    {
#ifdef O_TMPFILE
        fd_ = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd_ >= 0)
            return 0;
#endif
        QByteArray name = folder + "/.dorvat-workbook.XXXXXX";
        fd_ = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd_ < 0)
            return errno;
        ::unlink(name.constData());
        return 0;
    }
    // A name the library can open the file by.
    QString path() const { return QStringLiteral("/proc/self/fd/%1").arg(fd_); }
    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

// The library prints its errors on stderr; while it works they go nowhere (the caller reports
// them in words). The sink stays open for the program's life, so a thread printing meanwhile is safe.
class QuietLibrary
{
public:
    QuietLibrary()
    {
        static FILE* const sink = std::fopen("/dev/null", "w");
        mutex().lock();
        saved_ = stderr;
        if (sink)
            stderr = sink;
    }
    ~QuietLibrary()
    {
        stderr = saved_;
        mutex().unlock();
    }
    QuietLibrary(const QuietLibrary&) = delete;
    QuietLibrary& operator=(const QuietLibrary&) = delete;

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    FILE* saved_;
};

// The cause of a failed library call: the system's error where it left one that says more than
// the library's own text.
FileProblem libraryProblem(const XlsxLibrary& lib, const QString& folder, lxw_error error, int systemError)
{
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
    case EIO:
    case EACCES:
    case EROFS:
    case EMFILE:
    case ENFILE:
        return fileProblemFromErrno(folder, systemError);
    default:
        break;
    }
    FileProblem problem;
    problem.path = folder;
    problem.cause = FileCause::LibraryFailed;
    problem.detail = QString::fromUtf8(lib.errorText(error));
    return problem;
}

class SheetWriter
{
public:
    SheetWriter(const XlsxLibrary& lib, lxw_worksheet* sheet) : lib_(lib), sheet_(sheet) {}

    void text(lxw_row_t row, lxw_col_t column, const QString& value)
    {
        if (value.isEmpty() || error_ != LXW_NO_ERROR)
            return;
        keep(lib_.worksheetWriteString(sheet_, row, column, value.toUtf8().constData(), nullptr));
    }
    void number(lxw_row_t row, lxw_col_t column, double value, lxw_format* format)
    {
        if (error_ == LXW_NO_ERROR)
            keep(lib_.worksheetWriteNumber(sheet_, row, column, value, format));
    }
    void columns(lxw_col_t first, lxw_col_t last, double width, lxw_format* format)
    {
        if (error_ == LXW_NO_ERROR)
            keep(lib_.worksheetSetColumn(sheet_, first, last, width, format));
    }
    lxw_error error() const { return error_; }

private:
    void keep(lxw_error error)
    {
        if (error != LXW_NO_ERROR)
            error_ = error;
    }

    const XlsxLibrary& lib_;
    lxw_worksheet* sheet_;
    lxw_error error_ = LXW_NO_ERROR;
};

} // namespace

double XlsxWriter::serialDate(std::int64_t clockSeconds)
{
    return static_cast<double>(clockSeconds) / double(clockseconds::kSecondsPerDay) + kUnixEpochDay;
}

XlsxWriter::Result XlsxWriter::failed(FileProblem problem)
{
    problem_ = std::move(problem);
    error_ = QStringLiteral("cannot write %1: %2").arg(problem_.path, fileCauseEnglish(problem_));
    return Result::Failed;
}

XlsxWriter::Result XlsxWriter::write(const QString& target, const WorkbookTexts& texts,
                                     const measure::SessionRecords& records, const Callbacks& callbacks)
{
    error_.clear();
    problem_ = {};
    OutputFile out(target);
    if (!out.open())
        return failed(out.problem());
    const Result result = writeTo(out, texts, records, callbacks);
    if (result != Result::Written)
        return result;
    if (!out.commit(callbacks.cancelled))
        return out.wasCancelled() ? Result::Cancelled : failed(out.problem());
    return Result::Written;
}

XlsxWriter::Result XlsxWriter::writeTo(OutputFile& out, const WorkbookTexts& texts,
                                       const measure::SessionRecords& records, const Callbacks& callbacks)
{
    return buildAndCopy([&out](QByteArrayView bytes) { return out.write(bytes); }, [&out] { return out.problem(); },
                        texts, records, callbacks);
}

XlsxWriter::Result XlsxWriter::writeTo(QIODevice& stream, const QString& name, const WorkbookTexts& texts,
                                       const measure::SessionRecords& records, const Callbacks& callbacks)
{
    const auto put = [&stream](QByteArrayView bytes) { return stream.write(bytes.data(), bytes.size()) == bytes.size(); };
    const auto problem = [&stream, &name] {
        FileProblem p;
        p.path = name;
        p.cause = FileCause::Other;
        p.detail = stream.errorString();
        return p;
    };
    return buildAndCopy(put, problem, texts, records, callbacks);
}

XlsxWriter::Result XlsxWriter::buildAndCopy(const std::function<bool(QByteArrayView)>& put,
                                            const std::function<FileProblem()>& putProblem,
                                            const WorkbookTexts& texts, const measure::SessionRecords& records,
                                            const Callbacks& callbacks)
{
    error_.clear();
    problem_ = {};
    const QString folder = QDir::tempPath();
    ScratchFile scratch;
    if (const int error = scratch.create(QFile::encodeName(folder)); error != 0)
        return failed(fileProblemFromErrno(folder, error));
    const Result built = build(scratch.path(), texts, records, callbacks);
    if (built != Result::Written)
        return built;

    // A small workbook is copied in one piece of its own size, a large one in pieces.
    struct stat info {};
    const qsizetype pieceSize = ::fstat(scratch.fd(), &info) == 0
                                    ? qsizetype(std::clamp<qint64>(qint64(info.st_size), 1, kCopyPiece))
                                    : kCopyPiece;
    QByteArray piece(pieceSize, Qt::Uninitialized);
    for (off_t offset = 0;;) {
        if (callbacks.cancelled && callbacks.cancelled())
            return Result::Cancelled;
        const ssize_t n = ::pread(scratch.fd(), piece.data(), size_t(piece.size()), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failed(fileProblemFromErrno(folder, errno));
        if (n == 0)
            break;
        if (!put(QByteArrayView(piece.constData(), n)))
            return failed(putProblem());
        offset += n;
    }
    return Result::Written;
}

XlsxWriter::Result XlsxWriter::build(const QString& path, const WorkbookTexts& texts,
                                     const measure::SessionRecords& records, const Callbacks& callbacks)
{
    const QString folder = QDir::tempPath();
    QString loadError;
    const XlsxLibrary* library = xlsxLibrary(&loadError);
    if (!library) {
        FileProblem problem;
        problem.path = folder;
        problem.cause = FileCause::LibraryFailed;
        problem.detail = loadError;
        return failed(problem);
    }
    const XlsxLibrary& lib = *library;
    const QuietLibrary quiet;
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray name = QFile::encodeName(path);
    WorkbookGuard guard{lib, lib.workbookNewOpt(name.constData(), &options)};
    lxw_worksheet* sheet = guard.workbook ? lib.workbookAddWorksheet(guard.workbook, nullptr) : nullptr;
    if (!sheet)
        return failed(libraryProblem(lib, folder, LXW_ERROR_CREATING_TMPFILE, errno));
    lxw_format* timeFormat = lib.workbookAddFormat(guard.workbook);
    lxw_format* valueFormat = lib.workbookAddFormat(guard.workbook);
    lib.formatSetNumFormat(timeFormat, kTimeFormat);
    lib.formatSetNumFormat(valueFormat, kValueFormat);

    const std::size_t sessions = records.sessionCount();
    const std::size_t channels = records.channelCount();
    const auto timeColumn = [channels](std::size_t s) { return static_cast<lxw_col_t>(s * (channels + 1) + 1); };

    // Streaming rows: the column layout goes first, then the rows in order.
    SheetWriter out(lib, sheet);
    out.columns(0, 0, kTitleWidth, nullptr);
    for (std::size_t s = 0; s < sessions; ++s) {
        out.columns(timeColumn(s), timeColumn(s), kTimeWidth, timeFormat);
        if (channels > 0)
            out.columns(timeColumn(s) + 1, static_cast<lxw_col_t>(timeColumn(s) + channels), kValueWidth, valueFormat);
    }

    out.text(0, 0, texts.titles[0]);
    for (std::size_t s = 0; s < sessions; ++s) {
        out.text(0, timeColumn(s), texts.timeHeader + QLatin1Char(' ') + QString::number(s));
        for (std::size_t c = 0; c < channels; ++c)
            out.text(0, static_cast<lxw_col_t>(timeColumn(s) + 1 + c),
                     c < static_cast<std::size_t>(texts.channelHeaders.size()) ? texts.channelHeaders[qsizetype(c)]
                                                                              : QString());
    }

    const std::size_t longest = records.longestSession();
    const std::size_t rows = std::max<std::size_t>(longest, kTitleRows - 1);
    std::vector<float> values(channels);
    for (std::size_t n = 0; n < rows; ++n) {
        if (n % kRowsPerStep == 0) {
            if (callbacks.cancelled && callbacks.cancelled())
                return Result::Cancelled;
            if (callbacks.progress)
                callbacks.progress(std::min(n, longest), longest);
        }
        const auto row = static_cast<lxw_row_t>(n + 1);
        if (row < kTitleRows)
            out.text(row, 0, texts.titles[row]);
        for (std::size_t s = 0; s < sessions; ++s) {
            if (n >= records.recordCount(s))
                continue;
            const double day = serialDate(records.clockTime(s, n));
            if (day < kLastDay)
                out.number(row, timeColumn(s), day, timeFormat);
            records.values(s, n, values);
            for (std::size_t c = 0; c < channels; ++c) {
                if (std::isfinite(values[c]))
                    out.number(row, static_cast<lxw_col_t>(timeColumn(s) + 1 + c), values[c], valueFormat);
            }
        }
        if (out.error() != LXW_NO_ERROR)
            break;
    }
    if (out.error() != LXW_NO_ERROR)
        return failed(libraryProblem(lib, folder, out.error(), errno));
    if (callbacks.cancelled && callbacks.cancelled())
        return Result::Cancelled;
    if (callbacks.progress)
        callbacks.progress(longest, longest);

    // The library writes the sheet's rows to a temporary file and ignores failed writes there
    // (a full temporary folder); its error flag tells, and the finished file must hold them all.
    FILE* rowsFile = sheet->optimize_tmpfile;
    const long rowBytes = rowsFile && std::fflush(rowsFile) == 0 && !std::ferror(rowsFile) ? std::ftell(rowsFile) : -1;
    if (rowBytes < 0)
        return failed(libraryProblem(lib, folder, LXW_ERROR_CREATING_TMPFILE, rowsFile ? errno : 0));
    errno = 0;
    const lxw_error closed = lib.workbookClose(guard.release());
    if (closed != LXW_NO_ERROR)
        return failed(libraryProblem(lib, folder, closed, errno));
    const std::optional<std::uint64_t> sheetSize = zipMemberSize(path, kSheetPart);
    if (!sheetSize || *sheetSize < std::uint64_t(rowBytes))
        return failed(libraryProblem(lib, folder, LXW_ERROR_ZIP_FILE_OPERATION, 0));
    return Result::Written;
}
