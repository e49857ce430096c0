// SPDX-License-Identifier: MIT
#pragma once
#include "import/MarcSubfields.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct MarcRecord;

// One field of a record as the directory names it: its tag and its content (two
// indicator bytes, then the subfields; a control field has neither).
struct MarcField
{
    QByteArray tag;
    QByteArray content;
};

// The thirteen book values of a MARC 21 record. ISBD end punctuation (" /", " :", " ;",
// " =", " +", ",", ".") is trimmed from every value but the summary, one mark per value,
// so that "N.J. :" keeps its abbreviation point. Where a value has several candidates:
//   名称      245 $a, then " : " and 245 $b when there is one
//   作者      245 $c
//   isbn      the first 020 with $a, its leading ISBN characters ("0131103628 (pbk.)")
//   价格      the number in $c of that 020, else of the first 020 with $c ("$59.99")
//   出版地/出版社/出版时间   $a $b $c of the first 260, else of the first 264 with second
//             indicator 1 (publication), else of the first 264
//   页数      the first Arabic number of 300 $a, roman preliminaries skipped
//             ("xix, 650 p." gives 650), as the import stores the leading number
//   尺寸, 附件 300 $c and $e
//   分类号    084 $a whose $2 is "clc" (the Chinese Library Classification, as CNMARC
//             690 holds it), else 082 $a without its segmentation marks, else 050 $a,
//             else the first 084 $a
//   分类名    the first 650 $a
//   提要      the first 520 $a as written (prose, not ISBD)
namespace Marc21Mapping {

void apply(MarcRecord &record, const QList<MarcField> &fields, MarcCharset charset);

// The value with its one ISBD end mark and the blanks around it taken off.
QString trimIsbd(const QString &value);

} // namespace Marc21Mapping
