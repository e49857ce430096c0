// SPDX-License-Identifier: MIT
#pragma once
#include "catalogue/PeriodicalRegistration.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class LoginSession;
class SharedConnection;

// Periodical registration "添加期刊---字体加重的项必须填写": one row of 期刊 per save; Enter
// on a stored barcode copies that issue's description.
class PeriodicalAddWindow : public QDialog
{
    Q_OBJECT
public:
    PeriodicalAddWindow(SharedConnection &db, LoginSession &session, QWidget *parent = nullptr);
    PeriodicalEntry entry() const;

private:
    void resetBoxes();
    void updatePinyin();
    void copyStoredIssue(); // Enter: copy the stored issue
    void save();  // 保存
    QWidget *boxOf(const QString &column) const { return m_boxOf.value(column); }
    void setText(const QString &column, const QString &text);

    SharedConnection &m_db;
    LoginSession &m_session;
    QHash<QString, QWidget *> m_boxOf; // 期刊 column → box
    QLineEdit *m_numberEdit, *m_titleEdit, *m_barcodeEdit, *m_quantityEdit, *m_issnEdit, *m_cnNumberEdit, *m_postalCodeEdit, *m_issueEdit, *m_totalIssueEdit, *m_priceEdit, *m_pinyinEdit;
    QComboBox *m_publisherCombo, *m_itemLevelCombo, *m_locationCombo, *m_categoryCombo, *m_subcategoryCombo, *m_statusCombo;
    QDateEdit *m_publishedDate;
    QPlainTextEdit *m_summaryText;
    QCheckBox *m_clearAfterSaveCheck;
    QPushButton *m_saveButton, *m_cancelButton;
};
