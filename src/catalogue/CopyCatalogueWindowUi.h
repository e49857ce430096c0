// SPDX-License-Identifier: MIT
#pragma once
#include "catalogue/CopyCatalogue.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringList>

class CopyCatalogueWorker;
class LoginSession;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class SharedConnection;

// "联机编目": asks the enabled targets of 联机目标 at once for an ISBN (a scan and Enter)
// or a title and author, lists their records as they arrive, shows the chosen one field
// by field and fills the boxes of the book registration window it stands beside (found
// there by their object names, as the network lookup finds them). The search runs on the
// worker's thread: the window stays live, 停止 ends it, and a target that does not answer
// in time is named on the status line. Modeless; closed with the registration window.
class CopyCatalogueWindow : public QDialog
{
    Q_OBJECT
public:
    CopyCatalogueWindow(SharedConnection &db, const LoginSession &session, QWidget *registration,
                        QWidget *parent = nullptr);
    ~CopyCatalogueWindow() override;

    // How long each target may take to answer a search (connect, search, present).
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    bool searching() const;

    // The registration value of a record's ISBN: 13 digits ("7-302-02368-9" gives
    // 9787302023685), empty when the record has none that reads as an ISBN.
    static QString isbn13(const QString &recordIsbn);
    // The year of a publication date ("1996.12", "c1997"): its first four digits in a row.
    static QString yearOf(const QString &publicationDate);

private:
    struct Found {
        QString target;
        CopyRecord record;
    };

    void search();          // 检索, Enter in any of the three boxes
    void cancelSearch();    // 停止
    void fill();            // 填入
    void editTargets();     // 目标设置
    void answered(int query, const TargetAnswer &answer);
    void finished(bool cancelled);
    void showCurrentRecord();
    void setStatus(const QString &text, bool problem = false);
    void updateButtons();

    SharedConnection &m_db;
    const LoginSession &m_session;
    QPointer<QWidget> m_registration;
    CopyCatalogueWorker *m_worker;
    int m_timeoutMs = 10000;
    bool m_searching = false; // from run() until finished() has been handled here

    CopyQuery m_query;        // the search under way or last run
    int m_targetCount = 0;    // targets asked by it
    int m_answers = 0;        // of them, answered so far
    QStringList m_problems;   // the targets that gave nothing, each naming itself
    QList<Found> m_found;     // in the order of the list's rows

    QLineEdit *m_isbnEdit, *m_titleEdit, *m_authorEdit;
    QPushButton *m_searchButton, *m_cancelButton, *m_fillButton, *m_targetsButton, *m_closeButton;
    QTreeWidget *m_resultsList;
    QPlainTextEdit *m_recordText;
    QLabel *m_statusLabel;
};
