// SPDX-License-Identifier: MIT
#pragma once
#include "foundation/SheetReader.h"

// A comma-separated file as one sheet: UTF-8 (with or without BOM), UTF-16 with BOM, or
// GBK; quoted fields may hold commas, doubled quotes and line breaks. A file whose first
// line has tabs and no commas is read as tab-separated. Fields are kept as written; the
// empty fields at the end of a record and the empty records at the end of the file do
// not count.
//
// start() reads the file through once as bytes: to tell UTF-8 from GBK (a file is UTF-8
// when all of it is) and to count its records; the rows are then read as they come.
class CsvSheetReader : public SheetReader
{
public:
    CsvSheetReader();
    ~CsvSheetReader() override;
    CsvSheetReader(const CsvSheetReader &) = delete;
    CsvSheetReader &operator=(const CsvSheetReader &) = delete;

    QString start(const QString &path) override;
    QString sheetName() const override { return m_name; }
    int declaredRows() const override { return m_rows; }
    int declaredColumns() const override { return m_columns; }
    bool nextRow(SheetRow *row) override;

private:
    class Records;
    std::unique_ptr<Records> m_records;
    QString m_path;
    QString m_name;
    bool m_gbk = false;
    int m_rows = 0;
    int m_columns = 0;
    int m_record = 0; // the number of the last record read
};
