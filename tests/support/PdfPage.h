#pragma once
// One page of a written PDF as a PDF reader draws it (pdftoppm from poppler-utils). A missing tool
// or a failed run is a test failure and gives a null image.
#include <QImage>
#include <QString>

// Page `page` (from 1) at `dpi`. `messages` gets what poppler said on stderr (syntax errors).
QImage pdfPageImage(const QString& path, int page, int dpi, QString* messages = nullptr);
