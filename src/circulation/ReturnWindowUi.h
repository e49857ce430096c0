// SPDX-License-Identifier: MIT
#pragma once
#include "circulation/CounterWindowUi.h"
#include "circulation/ReturnDesk.h"

class GridWidget;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class LoginSession;
class SharedConnection;

// "归还操作": the return counter, beside the other windows. The operator finds open
// loans by item number, barcode, reader number or card number, sees the rent and fine
// of the current one and returns it (归还 or F9); the search stays, so the reader's next
// loan is at hand, and the box scanned into keeps its text selected, so that a pile of
// books is returned one scan and one F9 after another. F5 opens the lending window;
// closing either closes the other.
class ReturnWindow : public CounterWindow
{
    Q_OBJECT
public:
    ReturnWindow(SharedConnection &db, LoginSession &session, QWidget *parent = nullptr);
    ~ReturnWindow() override;

    // The return window that is open, or null.
    static ReturnWindow *current();
    // Shows the open return window or opens one, beside the caller.
    static void open(QWidget *parent, SharedConnection &db, LoginSession &session);

    void clearAll();
    void showCount();
    void focusPreferredBox();
    // 搜索; scanned: Enter in a search box, where 扫描即归还 (de.ini ScanReturn "1")
    // returns a loan found alone at once.
    void searchLoans(bool scanned = false);
    // 归还; before: what the status line said of the search, kept in front of the result.
    void returnCurrentLoan(const QString &before = QString());

protected:
    void firstFocus() override;
    QDialog *partner() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void findByCard();
    void showCurrent();
    void daysEdited();
    void selectFocusedBox();
    bool isSearchBox(const QWidget *w) const;

    SharedConnection &m_db;
    LoginSession &m_session;
    ReturnDesk m_desk;
    QString m_focus; // "图书编号", "条形码", "读者编号" or empty
    LoanRow m_loan;
    bool m_hasLoan = false;
    bool m_rentTyped = false; // the operator typed over 实际租金 of the current loan

    QLineEdit *m_itemNumberEdit, *m_barcodeEdit, *m_readerNumberEdit, *m_cardNumberEdit;
    QPushButton *m_searchButton;
    GridWidget *m_grid;
    QLabel *m_countLabel;
    QGroupBox *m_currentGroup; // 当前记录
    QFormLayout *m_currentForm;
    QLineEdit *m_loanReaderEdit, *m_loanReaderNameEdit, *m_loanNumberEdit, *m_loanTitleEdit, *m_loanDateEdit, *m_itemShelfEdit;
    QLineEdit *m_rentDaysEdit, *m_rentEdit, *m_overdueDaysEdit, *m_fineEdit;
    QCheckBox *m_damageCheck;
    QGroupBox *m_detailsGroup; // the return details
    QComboBox *m_conditionCombo;
    QLineEdit *m_compensationEdit;
    QPlainTextEdit *m_remarkText;
    QPushButton *m_returnButton, *m_clearButton, *m_closeButton;
};
