#include "tests/support/PdfPage.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

QImage pdfPageImage(const QString& path, int page, int dpi, QString* messages)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (tool.isEmpty()) {
        ADD_FAILURE() << "pdftoppm (poppler-utils) is missing: run scripts/bootstrap";
        return {};
    }
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    QProcess p;
    p.start(tool, {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                   QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"),
                   path, stem});
    p.waitForFinished(60000);
    const QString errors = QString::fromUtf8(p.readAllStandardError());
    if (messages)
        *messages = errors;
    EXPECT_EQ(p.exitCode(), 0) << errors.toStdString();
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}
