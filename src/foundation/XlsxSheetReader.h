// SPDX-License-Identifier: MIT
#pragma once
#include "foundation/SheetReader.h"

// An Office Open XML workbook (.xlsx) read with libzip and XmlScanner: the active sheet of
// workbook.xml (activeTab), shared and inline strings, numbers, booleans, and dates told
// by the cell's number format in styles.xml. The sheet is read from the zip entry as it
// is inflated; the shared strings are held in one compact block.
class XlsxSheetReader : public SheetReader
{
public:
    XlsxSheetReader();
    ~XlsxSheetReader() override;
    XlsxSheetReader(const XlsxSheetReader &) = delete;
    XlsxSheetReader &operator=(const XlsxSheetReader &) = delete;

    QString start(const QString &path) override;
    QString sheetName() const override;
    int declaredRows() const override;
    int declaredColumns() const override;
    bool nextRow(SheetRow *row) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
