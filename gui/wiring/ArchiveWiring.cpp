#include "gui/wiring/ArchiveWiring.h"

#include "core/text/Dictionary.h"
#include "gui/app/TMainForm.h"
#include "gui/archive/ArchiveConnection.h"
#include "gui/archive/ArchivePage.h"
#include "gui/wiring/AppController.h"
#include "gui/monitor/MainFormUi.h"

#include <QTabWidget>

ArchiveParts attachArchive(AppController& app)
{
    TMainForm& window = app.window();
    auto* connection = new ArchiveConnection(app.device(), app.sessions(), window, &app);
    // Before anything else can happen to a download: the signal comes straight from it.
    QObject::connect(&app, &AppController::sessionsDownloaded, connection, &ArchiveConnection::archiveDownload);

    QTabWidget* pages = window.ui()->PageControl1;
    auto* page = new ArchivePage(window, *connection, pages);
    page->openDataFileBytes = [&app](const QByteArray& bytes) { return app.openDataFileBytes(bytes); };
    pages->addTab(page, window.dictionary().archive_tab);
    QObject::connect(&window, &TMainForm::translationApplied, page,
                     [pages, page, &window] { pages->setTabText(pages->indexOf(page), window.dictionary().archive_tab); });
    // The archive is read when its tab is first shown, not at start.
    QObject::connect(pages, &QTabWidget::currentChanged, page, [pages, page](int index) {
        if (pages->widget(index) == page)
            page->showEntries();
    });
    return {*connection, *page};
}
