// "Инструменты → Язык → English" with data shown: every text the data views wrote from the
// dictionary follows at once (table headers, time labels, the session list), with no new
// download and no "Автомасштаб" first.
#include "tests/gui/monitor/WindowRig.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QFile>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>
#include <qcustomplot.h>

namespace {

constexpr std::uint32_t kEnglishStart = 1705000000;

QStringList headers(const QTableView& table)
{
    QStringList texts;
    for (int c = 0; c < table.model()->columnCount(); ++c)
        texts << table.model()->headerData(c, Qt::Horizontal).toString();
    return texts;
}

QStringList timeLabels(QCustomPlot& chart)
{
    chart.replot(QCustomPlot::rpImmediateRefresh);
    return chart.xAxis->tickVectorLabels().toList();
}

} // namespace

TEST(EnglishViews, ALanguageSwitchRefillsTheDataViews)
{
    struct Case
    {
        std::uint8_t typeCode;
        const char* russianHeader;
        const char* englishHeader;
    };
    const Case cases[] = {{4, "Т раб.,°C", "T hot,°C"}, {9, "P,мм.рт.ст.", "P,mmHg"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.typeCode));
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        VirtualLoggerSetup setup;
        setup.typeCode = c.typeCode;
        setup.period = 600;
        WindowRig rig(setup);
        ASSERT_TRUE(QFile::copy(QStringLiteral(DORVAT_FIXTURES_DIR "/../../data/eng.xml"), QStringLiteral("eng.xml")));
        // Two days of a recording still running.
        rig.logger->addSession(kEnglishStart, 300);
        rig.logger->setState(Dorvat::StateOn);
        rig.tick();
        rig.controller.downloadSessions();
        rig.window.resize(1270, 734);
        rig.window.show();
        rig.window.findChild<QTabWidget*>(QStringLiteral("PageControl1"))
            ->setCurrentWidget(rig.window.findChild<QWidget*>(QStringLiteral("TabSheet3")));
        QCoreApplication::processEvents();
        auto* table = rig.window.findChild<QTableView*>(QStringLiteral("dataTable"));
        auto* chart = rig.window.findChild<QCustomPlot*>(QStringLiteral("Chart1"));
        ASSERT_TRUE(table && chart);
        ASSERT_TRUE(headers(*table).contains(QString::fromUtf8(c.russianHeader))) << headers(*table).join('|').toStdString();
        ASSERT_TRUE(timeLabels(*chart).join('|').contains(QStringLiteral(" ч"))) << timeLabels(*chart).join('|').toStdString();
        ASSERT_TRUE(rig.sessTexts().contains(QStringLiteral("АКТИВНАЯ"))) << rig.sessTexts().join('|').toStdString();

        rig.action("m_english")->trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(headers(*table).contains(QString::fromUtf8(c.englishHeader))) << headers(*table).join('|').toStdString();
        const QString labels = timeLabels(*chart).join('|');
        EXPECT_FALSE(labels.contains(QStringLiteral("ч"))) << labels.toStdString();
        EXPECT_TRUE(labels.contains(QStringLiteral(" h"))) << labels.toStdString();
        EXPECT_TRUE(rig.sessTexts().contains(QStringLiteral("ACTIVE"))) << rig.sessTexts().join('|').toStdString();
        if (!qEnvironmentVariableIsEmpty("DORVAT_ENGLISH_PICTURE"))
            rig.window.grab().save(qEnvironmentVariable("DORVAT_ENGLISH_PICTURE") + QString::number(c.typeCode) + ".png");
        rig.action("m_russian")->trigger();
    }
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}
