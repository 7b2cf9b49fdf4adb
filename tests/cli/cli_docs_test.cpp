// The man pages and the bash completion say what the program does: every command and option, the
// per-user files, the environment, examples; completion of commands, options and serial numbers.
#include "CliRunner.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The packaging folder, reached from the fixtures folder, holds the window's man page template and
// the completion script.
const QString kPackaging = QStringLiteral(DORVAT_FIXTURES_DIR "/../../packaging/linux/");

QString sourceText(const char* name)
{
    QFile file(kPackaging + QLatin1String(name));
    // EXPECT rather than ASSERT: a file that will not open is reported, and its empty text then
    // fails the checks that follow.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}

// The commands and options `dorvat-cli --help` lists.
QStringList helpWords(const CliRunner& cli, const char* pattern)
{
    QStringList words;
    const QString help = QString::fromUtf8(cli.run({"--help"}).out);
    // Matches the help text line by line and keeps capture group 1 of each match; duplicates are
    // then dropped in first-seen order.
    auto it = QRegularExpression(QLatin1String(pattern), QRegularExpression::MultilineOption).globalMatch(help);
    while (it.hasNext())
        words << it.next().captured(1);
    words.removeDuplicates();
    return words;
}

// What the completion offers for the words typed (the last one being completed), with a stand-in
// for bash-completion's helpers.
QStringList completions(const CliRunner& cli, const QStringList& typed)
{
    // Each typed word is wrapped in single quotes, so an empty last word stays a word of its own
    // in COMP_WORDS.
    QString words;
    for (const QString& w : typed)
        words += QLatin1Char('\'') + w + QStringLiteral("' ");
    // The script defines small versions of _init_completion and _filedir (which offers the single
    // word FILES) and a do-nothing complete. It sources the completion file, points COMP_CWORD at
    // the last word, and prints COMPREPLY one entry per line.
    const QString script = QStringLiteral(
        "_init_completion() { words=(\"${COMP_WORDS[@]}\"); cword=$COMP_CWORD; cur=${words[cword]}; "
        "prev=${words[cword-1]}; }\n"
        "_filedir() { COMPREPLY=(FILES); }\n"
        "complete() { :; }\n"
        "source '%1'\n"
        "COMP_WORDS=(dorvat-cli %2); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
        "_dorvat_cli\n"
        "printf '%s\\n' \"${COMPREPLY[@]}\"\n")
                               .arg(kPackaging + QStringLiteral("dorvat-cli.bash-completion"), words);
    QProcess bash;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The built program comes first on PATH, so completion that runs dorvat-cli, such as for
    // serial numbers, uses this build.
    env.insert(QStringLiteral("PATH"), QStringLiteral(DORVAT_BINARY_DIR ":") + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), cli.runtimeDir.path());
    bash.setProcessEnvironment(env);
    bash.start(QStringLiteral("bash"), {QStringLiteral("-c"), script});
    bash.waitForFinished(60000);
    QStringList offered = QString::fromUtf8(bash.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Sorted so that comparisons ignore the order the completion offers.
    offered.sort();
    return offered;
}

} // namespace

TEST(CliDocs, ManPagesNameEveryCommandOptionFileAndVariable)
{
    const CliRunner cli;
    const QString page = QString::fromUtf8(cli.run({"--man-page"}).out);
    // Commands are indented two spaces and followed by a space. Options may come after an "-o, ".
    const QStringList commands = helpWords(cli, "^  ([a-z][a-z-]*) ");
    const QStringList options = helpWords(cli, "^  (?:-o, )?(--[a-z0-9-]+)");
    // The lower bounds stop a help text that no longer matches these patterns from passing with
    // nothing to check.
    ASSERT_GE(commands.size(), 14);
    ASSERT_GE(options.size(), 30);
    for (const QString& word : commands + options)
        EXPECT_TRUE(page.contains(QString(word).replace(QLatin1Char('-'), QStringLiteral("\\-")))) << word.toStdString();
    for (const char* text : {".SH FILES", "~/.config/dorvat/profiles.ini", "~/.local/share/dorvat/archive.sqlite",
                             ".SH ENVIRONMENT", "DORVAT_ARCHIVE", "PGPASSFILE", ".SH EXAMPLES", ".SH THE ARCHIVE",
                             "archive delete ID", ".SH EXIT STATUS"})
        EXPECT_TRUE(page.contains(QLatin1String(text))) << text;

    // The window program's man page template.
    const QString window = sourceText("dorvat.1.in");
    for (const char* text : {"~/.config/dorvat/profiles.ini", "archive", "\\-\\-demo\\-state", "\\-\\-demo\\-fault",
                             "DORVAT_ARCHIVE", "PGPASSFILE", ".SH EXAMPLES"})
        EXPECT_TRUE(window.contains(QLatin1String(text))) << text;
    EXPECT_FALSE(window.contains(QLatin1String("in the current directory."))) << "profiles are per user";
}

TEST(CliDocs, CompletionOffersCommandsOptionsAndSerialNumbers)
{
    const CliRunner cli;
    QStringList commands = helpWords(cli, "^  ([a-z][a-z-]*) ");
    // On an empty word the completion offers the commands plus --help and --version.
    commands << QStringLiteral("--help") << QStringLiteral("--version");
    commands.sort();
    EXPECT_EQ(completions(cli, {""}), commands);
    // The --demo typed before the command reaches the program, so the demo loggers' serial numbers
    // are offered.
    EXPECT_EQ(completions(cli, {"--demo=T,RHT-A", "info", "--serial", ""}), (QStringList{"9217", "9474"}));
    const QStringList report = completions(cli, {"report", "x.dvt", "--"});
    for (const char* limit : {"--upper1", "--lower1", "--upper2", "--lower2", "--upper3", "--lower3", "--from", "--lang"})
        EXPECT_TRUE(report.contains(QLatin1String(limit))) << limit;
    EXPECT_TRUE(completions(cli, {"download", "--"}).contains(QStringLiteral("--all")));
    EXPECT_TRUE(completions(cli, {"dump", "--"}).contains(QStringLiteral("--offset")));
    // The archive subcommands are compared as an exact list.
    EXPECT_EQ(completions(cli, {"archive", ""}),
              (QStringList{"--help", "delete", "excursions", "get", "history", "import", "list", "path"}));
    EXPECT_TRUE(completions(cli, {"archive", "excursions", "--"}).contains(QStringLiteral("--min-duration")));
    EXPECT_EQ(completions(cli, {"archive", "list", "--"}), (QStringList{"--from", "--json", "--name", "--serial", "--to"}));
}
