#pragma once
// Saving one chart as a picture: PNG, or PDF (vector) when the name ends in .pdf.
#include <QString>

class QCustomPlot;

namespace chartpicture {

// The file-dialog filter offered for a chart picture.
QString dialogFilter();
// Writes `chart` at its on-screen size; false when the file could not be written.
bool save(QCustomPlot& chart, const QString& path);

} // namespace chartpicture
