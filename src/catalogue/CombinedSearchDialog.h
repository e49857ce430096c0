// SPDX-License-Identifier: MIT
#pragma once
#include "catalogue/ListStatement.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// The combined search "组合查询": two conditions and a sort. "ok" with a complete first
// condition builds the statement and closes (accepted); the book management window
// then lists it.
class CombinedSearchDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CombinedSearchDialog(QWidget *parent = nullptr);
    const ListStatement &statement() const { return m_statement; }

private:
    void buildStatement();

    ListStatement m_statement;
    QComboBox *m_firstFieldCombo, *m_secondFieldCombo, *m_firstOperatorCombo, *m_secondOperatorCombo, *m_sortFieldCombo, *m_sortOrderCombo;
    QLineEdit *m_firstValueEdit, *m_secondValueEdit;
    QPushButton *m_okButton, *m_exitButton;
};
