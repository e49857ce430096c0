// SPDX-License-Identifier: MIT
#pragma once
#include "catalogue/OpacRecord.h"

#include <QDialog>
#include <QPointer>

class CatalogueLookup;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// The network lookup window "联网录入 2010": looks an ISBN up in a library's web
// catalogue and fills the boxes of the book registration window it stands beside
// (found there by their object names, listed in the .cpp). Modeless; closed with the
// registration window.
class NetLookupWindow : public QDialog
{
    Q_OBJECT
public:
    // registration: the window whose boxes are filled (may be null); baseUrl: the
    // catalogue, by default de.ini part1/OpacUrl.
    explicit NetLookupWindow(QWidget *registration, const QString &baseUrl = QString(), QWidget *parent = nullptr);

    CatalogueLookup *lookup() const { return m_lookup; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectToServer(); // 连接服务器
    void lookUpIsbn(); // 获取数据
    void recordArrived(const QString &isbn, const OpacRecord &record);
    void fill(const OpacRecord &record);
    bool configured();

    QPointer<QWidget> m_registration;
    CatalogueLookup *m_lookup;
    QPushButton *m_connectButton, *m_closeButton, *m_fetchButton;
    QLineEdit *m_isbnEdit;
    QLabel *m_statusLabel;
    QTreeWidget *m_resultsList;
};
