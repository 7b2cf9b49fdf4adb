#include "core/files/XlsxLibrary.h"

#include <dlfcn.h>

namespace {

struct Loaded
{
    XlsxLibrary functions{};
    bool ok = false;
    QString error;
};

template <typename Function>
bool resolve(void* handle, const char* name, Function& function, QString& error)
{
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    if (!function)
        error = QStringLiteral("%1 lacks %2").arg(QStringLiteral(DORVAT_XLSXWRITER_SONAME), QLatin1String(name));
    return function != nullptr;
}

Loaded load()
{
    Loaded l;
    // Never closed: the workbooks of a session share it until the program ends.
    void* handle = ::dlopen(DORVAT_XLSXWRITER_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = ::dlerror();
        l.error = QStringLiteral("cannot load %1: %2")
                      .arg(QStringLiteral(DORVAT_XLSXWRITER_SONAME), QString::fromLocal8Bit(reason ? reason : "unknown"));
        return l;
    }
    XlsxLibrary& f = l.functions;
    l.ok = resolve(handle, "workbook_new_opt", f.workbookNewOpt, l.error)
        && resolve(handle, "workbook_add_worksheet", f.workbookAddWorksheet, l.error)
        && resolve(handle, "workbook_add_format", f.workbookAddFormat, l.error)
        && resolve(handle, "workbook_close", f.workbookClose, l.error)
        && resolve(handle, "lxw_workbook_free", f.workbookFree, l.error)
        && resolve(handle, "format_set_num_format", f.formatSetNumFormat, l.error)
        && resolve(handle, "worksheet_write_string", f.worksheetWriteString, l.error)
        && resolve(handle, "worksheet_write_number", f.worksheetWriteNumber, l.error)
        && resolve(handle, "worksheet_set_column", f.worksheetSetColumn, l.error)
        && resolve(handle, "lxw_strerror", f.strerror, l.error);
    return l;
}

} // namespace

const XlsxLibrary* xlsxLibrary(QString* error)
{
    static const Loaded loaded = load();
    if (!loaded.ok && error)
        *error = loaded.error;
    return loaded.ok ? &loaded.functions : nullptr;
}
