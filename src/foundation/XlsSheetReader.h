// SPDX-License-Identifier: MIT
#pragma once
#include "foundation/SheetReader.h"
#include "foundation/XlsWorkbookScan.h"

// A BIFF workbook (.xls, Excel 97-2003 and older BIFF5) read with FreeXL, which holds the
// whole workbook (an .xls sheet has at most 65,536 rows); its rows are given forward.
class XlsSheetReader : public SheetReader
{
public:
    XlsSheetReader() = default;
    ~XlsSheetReader() override;
    XlsSheetReader(const XlsSheetReader &) = delete;
    XlsSheetReader &operator=(const XlsSheetReader &) = delete;

    QString start(const QString &path) override;
    QString sheetName() const override { return m_name; }
    int declaredRows() const override { return m_rows; }
    int declaredColumns() const override { return m_columns; }
    bool nextRow(SheetRow *row) override;

private:
    void close();
    QString cell(int row, int column) const;

    const void *m_handle = nullptr;
    QString m_name;
    int m_rows = 0;
    int m_columns = 0;
    int m_nextRow = 1;
    XlsWorkbookScan m_scan;
};
