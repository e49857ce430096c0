// SPDX-License-Identifier: MIT
#pragma once
#include "circulation/CounterWindowUi.h"
#include "circulation/LendingDesk.h"

class QButtonGroup;
class QCheckBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class LoginSession;
class SharedConnection;

// "借阅": the lending counter. The operator loads a reader, looks items up one by one
// into the pending list and lends the list at once. Keyboard first: a scanner types
// digits and Enter into the reader box, then into the item box, and F9 lends; what each
// scan did is said on the status line. F6 opens the return window beside it; closing
// either closes the other.
class LendingWindow : public CounterWindow
{
    Q_OBJECT
public:
    LendingWindow(SharedConnection &db, LoginSession &session, QWidget *parent = nullptr);
    ~LendingWindow() override;

    // The lending window that is open, or null.
    static LendingWindow *current();
    // Shows the open lending window, or opens one: modally (returning when it closes)
    // unless the return window is open, with which it must stay usable.
    static void open(QWidget *parent, SharedConnection &db, LoginSession &session, bool modal);

    const LendingDesk &desk() const { return m_desk; }

    void clearAll();
    void findReader();
    void findItem();
    void lendPendingItems(); // 借出
    void removeSelectedLine(); // 取消: the selected line
    void showOpenLoans(); // 显示未还记录

protected:
    void firstFocus() override;
    QDialog *partner() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ItemTable itemTable() const;
    ItemKey itemKey() const;
    void showReader();
    void showItem(const LendingItem *item);
    void showCount();
    void pickReader();
    void pickItem();
    void selectItemKey();

    SharedConnection &m_db;
    LoginSession &m_session;
    LendingDesk m_desk;

    QLineEdit *m_readerKeyEdit; // reader number or card number
    QLineEdit *m_readerNumberEdit, *m_readerNameEdit, *m_readerSexEdit, *m_readerCategoryEdit, *m_readerOpenLoansEdit, *m_readerLoansEverEdit,
        *m_readerStateEdit, *m_readerBalanceEdit, *m_readerExpiryEdit;
    QLineEdit *m_loanLimitEdit, *m_loanDaysEdit, *m_readerRentEdit; // the category's limit, days, rent
    QFormLayout *m_readerForm;
    QGroupBox *m_itemGroup; // the item group, captioned by the item table
    QRadioButton *m_bookRadio, *m_periodicalRadio, *m_numberRadio, *m_barcodeRadio;
    QLabel *m_itemKeyLabel;  // the key column
    QLineEdit *m_itemKeyEdit; // item number or barcode
    QPushButton *m_findItemButton;
    QLabel *m_enterHintLabel;
    QLineEdit *m_itemNumberEdit, *m_itemNameEdit, *m_itemBarcodeEdit, *m_itemClassEdit, *m_itemCountEdit, *m_itemShelfEdit, *m_itemPublisherEdit,
        *m_itemPriceEdit, *m_itemLevelEdit;
    QLineEdit *m_levelRentEdit; // the item level's rent
    QFormLayout *m_itemForm;
    QTreeWidget *m_pendingList;
    QLabel *m_countLabel;
    QCheckBox *m_printAfterLendingCheck;
    QPushButton *m_lendButton, *m_removeLineButton, *m_clearAllButton, *m_openLoansButton, *m_closeButton;
};
