"""Prints what a spreadsheet reader sees in an .xlsx workbook, as JSON for the tests.

Usage: xlsx_cells.py FILE. Output: {"sheets": [...], "rows": N, "columns": N,
"widths": {"A": 22.7, ...}, "cells": {"A1": {"kind": "text"|"number"|"date", "value": ...,
"format": "..."}}} for the first sheet. Dates are given to the second, without a zone.
"""
import datetime
import json
import sys

import openpyxl
from openpyxl.utils import get_column_letter


def main(path):
    # Opened as a stream: the reader judges the content, not the file name's extension.
    with open(path, "rb") as stream:
        book = openpyxl.load_workbook(stream)
    sheet = book.worksheets[0]
    cells = {}
    for row in sheet.iter_rows():
        for cell in row:
            value = cell.value
            if value is None:
                continue
            if isinstance(value, datetime.datetime):
                value = (value + datetime.timedelta(microseconds=500000)).replace(microsecond=0)
                entry = {"kind": "date", "value": value.isoformat()}
            elif isinstance(value, (int, float)):
                entry = {"kind": "number", "value": value}
            else:
                entry = {"kind": "text", "value": str(value)}
            entry["format"] = cell.number_format
            cells[cell.coordinate] = entry
    widths = {}
    for dim in sheet.column_dimensions.values():
        if dim.width and dim.min:
            for index in range(dim.min, dim.max + 1):
                widths[get_column_letter(index)] = dim.width
    json.dump({"sheets": book.sheetnames, "rows": sheet.max_row, "columns": sheet.max_column,
               "widths": widths, "cells": cells}, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
