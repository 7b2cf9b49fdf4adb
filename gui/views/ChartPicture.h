#pragma once
// Saving one chart as a picture: PNG, or PDF (vector) when the name ends in .pdf.
#include <QString>

class QCustomPlot;
struct FileProblem;

namespace chartpicture {

// The file-dialog filter offered for a chart picture.
QString dialogFilter();
// Writes `chart` at its on-screen size through the checked write path; false (with the cause in
// `problem`) when the file could not be written.
bool save(QCustomPlot& chart, const QString& path, FileProblem* problem = nullptr);

} // namespace chartpicture
