#pragma once
// The workbook library (libxlsxwriter), loaded the first time a workbook is written rather than
// by every start of every program: it brings OpenSSL's libcrypto with it, whose loading alone
// costs a command-line dump a tenth of its time. Its functions are called through this table.
#include <QString>
#include <xlsxwriter.h>

struct XlsxLibrary
{
    decltype(&workbook_new_opt) workbookNewOpt;
    decltype(&workbook_add_worksheet) workbookAddWorksheet;
    decltype(&workbook_add_format) workbookAddFormat;
    decltype(&workbook_close) workbookClose;
    decltype(&lxw_workbook_free) workbookFree;
    decltype(&format_set_num_format) formatSetNumFormat;
    decltype(&worksheet_write_string) worksheetWriteString;
    decltype(&worksheet_write_number) worksheetWriteNumber;
    decltype(&worksheet_set_column) worksheetSetColumn;
    decltype(&lxw_strerror) errorText;
};

// The loaded library; nullptr with `error` set (the library's file and the loader's reason) when
// it cannot be loaded or lacks a function. Loaded once; safe from any thread.
const XlsxLibrary* xlsxLibrary(QString* error = nullptr);
