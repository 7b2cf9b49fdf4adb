#pragma once
// An SQLite archive about to be made for the first time. If making it fails for the disk (a full
// disk, say), the files the database left (the archive, its write-ahead log, shared memory and
// journal) and the folders made for it go again, so a failed first download leaves the disk as it
// was. Nothing goes while another program has the archive open: it may be making it too.
#include <QByteArray>
#include <QList>
#include <QString>

class NewArchiveFiles
{
public:
    // `path`: the archive file; empty, or a file that exists already, watches nothing.
    explicit NewArchiveFiles(const QString& path);
    // Removes what was made if removeIfUnused() was called. Run it after the connection is closed.
    ~NewArchiveFiles();
    NewArchiveFiles(const NewArchiveFiles&) = delete;
    NewArchiveFiles& operator=(const NewArchiveFiles&) = delete;

    // Making the archive failed for the disk: what was made goes, unless another program uses it.
    void removeIfUnused() { remove_ = true; }

private:
    bool holdsNothing() const;
    bool openElsewhere() const;

    QByteArray file_;
    QList<QByteArray> newFolders_; // the missing folders, innermost first
    bool watching_ = false;
    bool remove_ = false;
};
