// SPDX-License-Identifier: MIT
#pragma once
#include <QByteArray>
#include <QString>

// A catalogue record as the copy-cataloguing window shows it: one line per field, the
// leader first ("LDR 01234nam a2200289   4500"), then each field's tag, its two
// indicators ("#" for a blank) and its subfields as "$a…", control fields as they are.
namespace MarcDisplay {

// `iso2709` is one record whose text is UTF-8. A record whose directory does not fit its
// data is shown field by field as the terminators divide it.
QString text(const QByteArray &iso2709);

} // namespace MarcDisplay
