#include "gui/monitor/FittedLabel.h"

#include <QFontMetrics>
#include <QLabel>

void setFittedText(QLabel& label, const QString& text, int designedPointSize, int minimumPointSize)
{
    // A label not laid out yet has no width to fit: it keeps the designed type until it is shown.
    const int room = label.isVisible() ? label.contentsRect().width() - 2 * label.margin() : 0;
    QFont font = label.font();
    int size = designedPointSize;
    for (; size > minimumPointSize; --size) {
        font.setPointSize(size);
        if (room <= 0 || QFontMetrics(font).horizontalAdvance(text) <= room)
            break;
    }
    font.setPointSize(size);
    label.setFont(font);
    label.setWordWrap(QFontMetrics(font).horizontalAdvance(text) > room && room > 0);
    label.setText(text);
}
