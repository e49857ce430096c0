// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>

class SharedConnection;
class SqlDialect;

// Which readers the bulk deletion takes: each ticked box with its choice.
struct ReaderChoice {
    bool byFaculty = false;
    QString 院系;
    bool byClass = false;
    QString 班级;
    bool byUnit = false;
    QString 单位部门;
};

// The bulk deletion of readers of a faculty, a class and/or a department. Every
// reader of the choice is matched, with or without a card; a choice with no box
// ticked matches every reader. Readers who still hold open loans or a card balance
// other than 0 are kept, so that no loan or money is left without its reader. The
// caller shows count() and keptReaders() and deletes after a Yes.
class ReaderBulkDeletion
{
public:
    // The readers of the choice that the deletion keeps, by reason; a reader with
    // open loans and money counts under both.
    struct Kept {
        int total = 0;
        int withLoans = 0; // open loans (已还 "否")
        int withMoney = 0; // 卡内金额 not 0
    };

    // The lists of the three boxes: the first column of 院系, 班级 and 单位名称.
    static QStringList faculties(const SharedConnection &db);
    static QStringList classes(const SharedConnection &db);
    static QStringList units(const SharedConnection &db);

    // False when a ticked box has no choice (empty after trimming).
    static bool complete(const ReaderChoice &choice);

    // The statement as the operator is shown it, with the dialect's quote characters.
    static QString statementText(const SqlDialect &dialect, const ReaderChoice &choice);

    // The readers of the choice that the deletion takes. Throws DatabaseError.
    static int count(const SharedConnection &db, const ReaderChoice &choice);
    // The readers of the choice that it keeps. Throws DatabaseError.
    static Kept keptReaders(const SharedConnection &db, const ReaderChoice &choice);
    // Deletes them in one transaction; returns how many, and those kept at that
    // moment in *kept. Throws DatabaseError.
    static int run(const SharedConnection &db, const ReaderChoice &choice, Kept *kept = nullptr);

    // The question before the deletion, with the readers kept when there are any.
    static QString question(const QString &statement, int count, const Kept &kept);
    // "保留 N 位读者: 有未还借阅的 a 位, 卡内金额不为0的 b 位."; empty when none is kept.
    static QString keptText(const Kept &kept);
    // The report after the deletion: how many were deleted and kept.
    static QString doneText(int deleted, const Kept &kept);

private:
    static QString condition(const ReaderChoice &choice, QVariantList *values, const QString &quote,
                             bool bound);
    // The bound condition of the choice, with `extra` added (after the choice's values).
    static QString boundCondition(const ReaderChoice &choice, const QString &extra, QVariantList *values);
};
