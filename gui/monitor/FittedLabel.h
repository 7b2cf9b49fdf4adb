#pragma once
// A large-type label whose texts vary in length (the clock panel's LogTime: a clock, or why no
// logger could be had): a text wider than the label gets a smaller type instead of being cut
// at both ends of a centred line.
#include <QString>

class QLabel;

// Shows `text` in `designedPointSize` when it fits the label's width, else in the largest smaller
// size that fits (not below `minimumPointSize`, where the line wraps instead).
void setFittedText(QLabel& label, const QString& text, int designedPointSize, int minimumPointSize = 8);
