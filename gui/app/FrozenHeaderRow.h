#pragma once
// A grid whose first row holds its column titles (the code that fills it writes them there)
// shows them in its own header instead, which stays in place while the rows scroll.
class QTableWidget;

namespace frozenheader {

void freezeHeaderRow(QTableWidget& grid);

} // namespace frozenheader
