#!/usr/bin/python3
# A second reader for the workbooks razir writes (the system python3, where the bootstrap puts
# python3-openpyxl): prints each row of the first sheet as one
# line, its cells separated by \x1e, each cell as column \x1f type \x1f value \x1f number format.
# Types: n number, d date (value as dd/mm/yyyy), s text. Empty cells are left out.
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
for row in sheet.iter_rows():
    cells = []
    for cell in row:
        if cell.value is None:
            continue
        if cell.is_date:
            kind, value = "d", cell.value.strftime("%d/%m/%Y")
        elif isinstance(cell.value, (int, float)):
            kind, value = "n", repr(float(cell.value))
        else:
            kind, value = "s", str(cell.value)
        cells.append("\x1f".join([str(cell.column - 1), kind, value, cell.number_format]))
    print("\x1e".join(cells))
