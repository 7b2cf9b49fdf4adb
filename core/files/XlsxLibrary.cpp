#include "core/files/XlsxLibrary.h"

#include <dlfcn.h>

namespace {

struct LoadedXlsxLibrary
{
    XlsxLibrary functions{};
    bool ok = false;
    QString error;
};

template <typename Function>
bool resolveXlsxFunction(void* handle, const char* name, Function& function, QString& error)
{
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    if (!function)
        error = QStringLiteral("%1 lacks %2").arg(QStringLiteral(DORVAT_XLSXWRITER_SONAME), QLatin1String(name));
    return function != nullptr;
}

LoadedXlsxLibrary loadXlsxLibrary()
{
    LoadedXlsxLibrary l;
    // Never closed: the workbooks of a session share it until the program ends.
    void* handle = ::dlopen(DORVAT_XLSXWRITER_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = ::dlerror();
        l.error = QStringLiteral("cannot load %1: %2")
                      .arg(QStringLiteral(DORVAT_XLSXWRITER_SONAME), QString::fromLocal8Bit(reason ? reason : "unknown"));
        return l;
    }
    XlsxLibrary& f = l.functions;
    l.ok = resolveXlsxFunction(handle, "workbook_new_opt", f.workbookNewOpt, l.error)
        && resolveXlsxFunction(handle, "workbook_add_worksheet", f.workbookAddWorksheet, l.error)
        && resolveXlsxFunction(handle, "workbook_add_format", f.workbookAddFormat, l.error)
        && resolveXlsxFunction(handle, "workbook_close", f.workbookClose, l.error)
        && resolveXlsxFunction(handle, "lxw_workbook_free", f.workbookFree, l.error)
        && resolveXlsxFunction(handle, "format_set_num_format", f.formatSetNumFormat, l.error)
        && resolveXlsxFunction(handle, "worksheet_write_string", f.worksheetWriteString, l.error)
        && resolveXlsxFunction(handle, "worksheet_write_number", f.worksheetWriteNumber, l.error)
        && resolveXlsxFunction(handle, "worksheet_set_column", f.worksheetSetColumn, l.error)
        && resolveXlsxFunction(handle, "lxw_strerror", f.errorText, l.error);
    return l;
}

} // namespace

const XlsxLibrary* xlsxLibrary(QString* error)
{
    static const LoadedXlsxLibrary loaded = loadXlsxLibrary();
    if (!loaded.ok && error)
        *error = loaded.error;
    return loaded.ok ? &loaded.functions : nullptr;
}
