#pragma once
// A written PDF's text as a PDF reader extracts it (pdftotext from poppler-utils, -layout); pages
// end in form feeds. A missing tool or a failed run is a test failure.
#include <QString>

QString pdfText(const QString& path);
