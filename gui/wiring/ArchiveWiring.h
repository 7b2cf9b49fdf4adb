#pragma once
// Ties the archive to the application: every completed download is archived at once, and the
// "Архив" tab opens its entries through the controller as data files are opened.
class AppController;
class ArchiveConnection;
class ArchivePage;

struct ArchiveParts
{
    ArchiveConnection& connection;
    ArchivePage& page;
};

// Creates the connection (owned by the controller) and the tab page (owned by the window).
ArchiveParts attachArchive(AppController& app);
