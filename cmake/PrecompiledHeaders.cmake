# Precompiled headers: Qt, QCustomPlot and GoogleTest are parsed once per target instead of once
# per source file, which is most of a fresh build's time. DORVAT_PCH=OFF builds without them (for
# checking that every file includes what it uses).
option(DORVAT_PCH "Precompile the Qt, QCustomPlot and GoogleTest headers" ON)

set(DORVAT_PCH_CORE
  <algorithm> <array> <cmath> <cstdint> <functional> <memory> <optional> <span> <vector>
  <QByteArray> <QDateTime> <QFile> <QList> <QLocale> <QString> <QStringList> <QTimeZone>)
set(DORVAT_PCH_REPORT ${DORVAT_PCH_CORE} <QFont> <QPainter> <qcustomplot.h>)
set(DORVAT_PCH_GUI ${DORVAT_PCH_CORE}
  <QAction> <QApplication> <QComboBox> <QHeaderView> <QLabel> <QLineEdit> <QObject> <QPainter>
  <QPointer> <QPushButton> <QTabWidget> <QTableWidget> <QTimer> <QWidget> <qcustomplot.h>)
set(DORVAT_PCH_TESTS ${DORVAT_PCH_GUI} <QTemporaryDir> <QTest> <gtest/gtest.h> <gmock/gmock.h>)

# dorvat_precompile(target list-variable): gives `target` its own precompiled header.
function(dorvat_precompile target list)
  if(DORVAT_PCH)
    target_precompile_headers(${target} PRIVATE ${${list}})
  endif()
endfunction()

# dorvat_reuse_precompiled(target from): `target` has the same flags as `from` and uses its header.
function(dorvat_reuse_precompiled target from)
  if(DORVAT_PCH)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()
