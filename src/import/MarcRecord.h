// SPDX-License-Identifier: MIT
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

struct MarcReadResult;

// Which field tags a record uses: CNMARC (UNIMARC) or MARC 21.
enum class MarcFormat { Cnmarc, Marc21 };

// One book record in the ISO 2709 structure, reduced to the thirteen values the MARC
// import lists and stores. CNMARC tags are read as below; a MARC 21 record has its own
// mapping to the same values (Marc21Mapping.h). The record's text is GBK bytes, or UTF-8
// when leader position 9 is "a"; values are decoded.
struct MarcRecord
{
    QString title;           // 200 $a
    QString author;          // 200 $f
    QString isbn;            // 010 $a
    QString price;           // 010, the amount after "CNY"
    QString place;           // 210 $a, place of publication
    QString publisher;       // 210 $c
    QString publicationDate; // 210 $d, eight bytes
    QString pages;           // 215 $a up to and including "页"
    QString dimensions;      // 215 $d
    QString accompanying;    // 215 $e to the end of the field
    QString classNumber;     // 690 $a
    QString subject;         // 606 $a
    QString summary;         // 330 $a to the end of the field
    MarcFormat format = MarcFormat::Cnmarc; // the mapping that read the record

    // The thirteen values in the order of the import list.
    QStringList values() const;
    // Their names in the same order: 名称, 作者, isbn, 价格, ...
    static QStringList valueNames();

    // Reads one record: leader, directory, then the fields in directory order. A final
    // record terminator (0x1D) may be present or not; line breaks must be removed first.
    // Without a format the record chooses: a 245 and no 200 is MARC 21, anything else CNMARC.
    static MarcReadResult read(const QByteArray &bytes, std::optional<MarcFormat> format = std::nullopt);
};

// Why a record could not be read.
enum class MarcError {
    None,
    LeaderTooShort,     // fewer than 24 bytes
    LeaderNotNumeric,   // record length or base address is not five decimal digits
    BaseAddressInvalid, // the base address does not point at the directory's terminator
    FieldsMissing,      // the directory names more complete fields than the data holds
};

struct MarcReadResult
{
    MarcError error = MarcError::None;
    QString reason; // for the operator; empty when the record was read
    MarcRecord record;

    bool ok() const { return error == MarcError::None; }
};
