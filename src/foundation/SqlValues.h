// SPDX-License-Identifier: MIT
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>

// Reading values back from either engine: SQLite returns dates and date-times as text
// and yes/no as 0/1; PostgreSQL returns QDate, QDateTime and bool.
namespace SqlValues {
QDate toDate(const QVariant &v);
QDateTime toDateTime(const QVariant &v);
bool toBool(const QVariant &v);
// Texts for display and JSON: "yyyy-MM-dd" and "yyyy-MM-dd hh:mm:ss".
QString dateText(const QVariant &v);
QString dateTimeText(const QVariant &v);

// A range of whole days over a date-time column is compared "C >= ? and C < ?" with
// these two bounds: midnight at the start of the from-date, and the midnight after the
// to-date, so that the to-date takes in its whole day (a row of 23:59:59 is listed, one
// of the next day's 00:00:00 is not) on both engines.
QDateTime dayStart(const QDate &from);
QDateTime dayAfter(const QDate &to);
// The two bound values of "C >= ? and C < ?" for from..to.
QVariantList dayRange(const QDate &from, const QDate &to);

// A substring match: likeContains() follows the compared term ("F" + likeContains()) and
// containsPattern(text) is its bound value "%text%". A typed % or _ stays a wildcard, as
// in the original statements; every other character, a backslash too, matches itself on
// both engines (PostgreSQL reads a backslash in a pattern as an escape unless told
// otherwise, SQLite does not).
QString likeContains();
QString containsPattern(const QString &text);
}
