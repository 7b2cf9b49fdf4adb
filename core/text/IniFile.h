#pragma once
// A Windows-style initialisation file (profiles.ini, report.ini). Section and key order, comments
// and sections the program never touches are kept as they were; section names and keys compare
// without regard to case. Files written in UTF-8 (with or without a byte-order mark) or in code
// page 1251 are read and saved in the same encoding; a new file, or a code page 1251 file given a
// character that code page lacks, is saved in UTF-8. Saving replaces the file atomically.
#include "core/files/FileProblem.h"

#include <QList>
#include <QString>
#include <QStringList>

class IniFile
{
public:
    enum class LoadResult { Loaded, Missing, Failed };

    // Files larger than this are refused: these files hold a few settings, never megabytes.
    static constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

    explicit IniFile(QString path);

    const QString& path() const { return path_; }

    // Replaces the content with the file's. A missing file leaves an empty document.
    LoadResult load();
    // Writes the whole document; on failure the old file is left intact.
    bool save();
    // load() and save() without the file: the content from a file's bytes, and the bytes save()
    // writes.
    void loadBytes(const QByteArray& bytes);
    QByteArray fileBytes() const;
    // "cannot read NAME: cause" / "cannot write NAME: cause", in English.
    QString errorString() const { return error_; }
    // The cause of the last failed load or save.
    const FileProblem& problem() const { return problem_; }

    // Section names in file order, each once.
    QStringList sections() const;
    bool hasSection(const QString& section) const;
    bool hasKey(const QString& section, const QString& key) const;
    // The keys of `section` in file order (empty for a missing section).
    QStringList keys(const QString& section) const;

    // Surrounding blanks and a pair of matching quotes are removed, as Windows does.
    QString readString(const QString& section, const QString& key, const QString& fallback = {}) const;
    // A whole number (any value but 0 is true) or "true"/"false"; anything else gives `fallback`.
    bool readBool(const QString& section, const QString& key, bool fallback) const;
    int readInteger(const QString& section, const QString& key, int fallback) const;

    // Replaces the first entry of the key or appends one to the section (created at the end).
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeBool(const QString& section, const QString& key, bool value);
    void writeInteger(const QString& section, const QString& key, int value);
    void eraseSection(const QString& section);

    // The document as it would be saved. CR LF, LF and a lone CR all end a line; every line read
    // keeps its own end, so lines the program never touched are written back as they were. New
    // lines take the end of the document's first line ("\n" in a new document).
    QString text() const;
    void setText(const QString& text);

private:
    struct Line
    {
        QString raw;  // comment, blank or unparsed line, kept verbatim
        QString key;  // empty for a raw line
        QString value;
        QString end;  // its line end as read; empty for the new ones and an unended last line
    };
    struct Section
    {
        QString name;  // empty for the lines before the first section
        QString header;
        QString headerEnd;
        QList<Line> lines;
    };

    QString decodeFileBytes(const QByteArray& bytes);
    QByteArray encodeFileText(const QString& text) const;
    const Section* findSection(const QString& name) const;
    Section* findSection(const QString& name);
    const Line* findEntry(const QString& section, const QString& key) const;

    QString path_;
    QString error_;
    QList<Section> sections_;
    enum class Encoding { Utf8, Utf8WithBom, Cp1251 };
    Encoding encoding_ = Encoding::Utf8;
    QString newLineEnd_ = QStringLiteral("\n");
    FileProblem problem_;
};
