/*
 * Turns a system error number or a stat file type into a FileCause, and a FileProblem into text
 * the user can read. The text comes either from the dictionary, through a pointer to a Dictionary
 * member, or in English from kEntries, which fileCauseEntries also hands out as the keys and
 * default texts. Both paths pass through filledIn. memberOf's switch and kEntries are separate
 * lists, so a cause added to the enum needs a line in each; otherwise its text comes out empty.
 */
#include "core/files/FileProblem.h"

#include "core/text/Dictionary.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// The entries' texts take %1: the limit for TooLarge, the detail for LibraryFailed and Other.
constexpr FileCauseEntry kEntries[] = {
    {FileCause::NoSpace, "file_no_space", "no space left on the disk"},
    {FileCause::NoPermission, "file_no_permission", "no permission"},
    {FileCause::NoFolder, "file_no_folder", "the folder does not exist"},
    {FileCause::NotFound, "file_not_found", "the file does not exist"},
    {FileCause::IsDirectory, "file_is_directory", "is a folder, not a file"},
    {FileCause::IsDevice, "file_is_device", "is a device, not a file"},
    {FileCause::IsFifo, "file_is_fifo", "is a named pipe, not a file"},
    {FileCause::IsSocket, "file_is_socket", "is a socket, not a file"},
    {FileCause::ReadOnlyDisk, "file_read_only_disk", "the disk is read-only"},
    {FileCause::TooLarge, "file_too_large", "larger than %1 bytes"},
    {FileCause::LinkUnusable, "file_link_unusable", "the symbolic link leads to no file that can be written"},
    {FileCause::NameTooLong, "file_name_too_long", "the name is too long"},
    {FileCause::InputOutput, "file_io_error", "the disk reported a read or write error"},
    {FileCause::LibraryFailed, "file_library_failed", "the spreadsheet could not be built (%1)"},
    {FileCause::Other, "file_other_error", "%1"},
};

// Maps each cause to its Dictionary member. None breaks out to nullptr, so fileCauseText gives an
// empty string for a problem that did not fail.
QString Dictionary::* memberOf(FileCause cause)
{
    switch (cause) {
    case FileCause::None: break;
    case FileCause::NoSpace: return &Dictionary::file_no_space;
    case FileCause::NoPermission: return &Dictionary::file_no_permission;
    case FileCause::NoFolder: return &Dictionary::file_no_folder;
    case FileCause::NotFound: return &Dictionary::file_not_found;
    case FileCause::IsDirectory: return &Dictionary::file_is_directory;
    case FileCause::IsDevice: return &Dictionary::file_is_device;
    case FileCause::IsFifo: return &Dictionary::file_is_fifo;
    case FileCause::IsSocket: return &Dictionary::file_is_socket;
    case FileCause::ReadOnlyDisk: return &Dictionary::file_read_only_disk;
    case FileCause::TooLarge: return &Dictionary::file_too_large;
    case FileCause::LinkUnusable: return &Dictionary::file_link_unusable;
    case FileCause::NameTooLong: return &Dictionary::file_name_too_long;
    case FileCause::InputOutput: return &Dictionary::file_io_error;
    case FileCause::LibraryFailed: return &Dictionary::file_library_failed;
    case FileCause::Other: return &Dictionary::file_other_error;
    }
    return nullptr;
}

// Fills %1 with the limit for TooLarge and with the detail for every other cause, e.g. limit
// 1048576 turns "larger than %1 bytes" into "larger than 1048576 bytes". Texts without %1 come
// back untouched.
QString filledIn(const QString& text, const FileProblem& problem)
{
    if (!text.contains(QLatin1String("%1")))
        return text;
    return problem.cause == FileCause::TooLarge ? text.arg(problem.limit) : text.arg(problem.detail);
}

} // namespace

FileProblem fileProblemFromErrno(const QString& path, int error)
{
    FileProblem problem;
    problem.path = path;
    problem.systemError = error;
    switch (error) {
    case ENOSPC:
    case EDQUOT: problem.cause = FileCause::NoSpace; break;
    case EACCES:
    case EPERM: problem.cause = FileCause::NoPermission; break;
    // ENOENT here means a missing folder, since a missing file is no error for writing a new one.
    // readInputFile turns ENOENT and ENOTDIR into NotFound itself.
    case ENOENT: problem.cause = FileCause::NoFolder; break;
    case ENOTDIR: problem.cause = FileCause::NoFolder; break;
    case EISDIR: problem.cause = FileCause::IsDirectory; break;
    case ENXIO:
    case ENODEV: problem.cause = FileCause::IsDevice; break;
    case EROFS: problem.cause = FileCause::ReadOnlyDisk; break;
    case ELOOP: problem.cause = FileCause::LinkUnusable; break;
    case ENAMETOOLONG: problem.cause = FileCause::NameTooLong; break;
    case EIO: problem.cause = FileCause::InputOutput; break;
    // Any unmapped error keeps the system's own text in detail, which Other's text "%1" shows as
    // it is.
    default:
        problem.cause = FileCause::Other;
        problem.detail = QString::fromLocal8Bit(std::strerror(error));
        break;
    }
    return problem;
}

// Only the type bits of st_mode count. A regular file is None, and any type not listed is reported
// as IsDevice.
FileCause causeOfFileType(unsigned mode)
{
    switch (mode & S_IFMT) {
    case S_IFREG: return FileCause::None;
    case S_IFDIR: return FileCause::IsDirectory;
    case S_IFCHR:
    case S_IFBLK: return FileCause::IsDevice;
    case S_IFIFO: return FileCause::IsFifo;
    case S_IFSOCK: return FileCause::IsSocket;
    default: break;
    }
    return FileCause::IsDevice;
}

QString fileCauseText(const FileProblem& problem, const Dictionary& dict)
{
    QString Dictionary::*member = memberOf(problem.cause);
    return member ? filledIn(dict.*member, problem) : QString();
}

// Linear search of the table. A cause without an entry, None included, gives an empty string.
QString fileCauseEnglish(const FileProblem& problem)
{
    for (const FileCauseEntry& entry : kEntries) {
        if (entry.cause == problem.cause)
            return filledIn(QString::fromUtf8(entry.english), problem);
    }
    return {};
}

// Writes the number of entries through `count`, which must not be null.
const FileCauseEntry* fileCauseEntries(qsizetype* count)
{
    *count = std::size(kEntries);
    return kEntries;
}
