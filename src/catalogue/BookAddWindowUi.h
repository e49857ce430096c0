// SPDX-License-Identifier: MIT
#pragma once
#include "catalogue/AutoNumber.h"
#include "catalogue/BookEntry.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class LoginSession;
class SharedConnection;

// Book registration "添加图书---字体加重的项必须填写": one new row of 图书 per save, or one
// per copy; proposes the call number and 种次号, the pinyin, both ISBN forms, the
// publisher from the barcode and consecutive book numbers.
class BookAddWindow : public QDialog
{
    Q_OBJECT
public:
    BookAddWindow(SharedConnection &db, LoginSession &session, QWidget *parent = nullptr);

    // The values of the boxes as the save hands them over.
    BookEntry entry() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void resetBoxes();
    void fillLists();
    void updatePinyin();
    void checkBarcode();  // Enter: publisher, duplicate warning
    void fillIsbnFromBarcode();     // any key: the ISBN-10 of the barcode
    void fillBarcodeFromIsbn(); // Enter: the barcode of the ISBN-10
    void proposeCallNumber();  // Enter in the class number box
    void findPublisherByBarcode();
    void updateDonorBox();
    void save();   // 保存
    void startAutoNumber();   // 使用自动编号
    void chooseDocument();
    void openCopyCatalogue(); // 联机编目, F3

    SharedConnection &m_db;
    LoginSession &m_session;
    AutoNumber m_autoNumber;

    QLineEdit *m_numberEdit, *m_barcodeEdit, *m_callNumberEdit, *m_classNumberEdit, *m_quantityEdit, *m_priceEdit, *m_authorEdit, *m_translatorEdit, *m_isbnEdit, *m_editionEdit, *m_documentEdit,
        *m_pinyinEdit, *m_prefixEdit, *m_startValueEdit, *m_pagesEdit, *m_donorEdit, *m_sequenceNumberEdit, *m_copiesEdit, *m_separatorEdit, *m_publishedEdit;
    QPlainTextEdit *m_titleText, *m_summaryText;
    QComboBox *m_categoryCombo, *m_subcategoryCombo, *m_publisherCombo, *m_locationCombo, *m_currencyCombo, *m_a1Combo, *m_attachmentCombo, *m_itemLevelCombo,
        *m_statusCombo, *m_sourceCombo, *m_a2Combo, *m_a3Combo;
    QLabel *m_a1Label, *m_a2Label, *m_a3Label, *m_donorLabel;
    QPushButton *m_saveButton, *m_closeButton, *m_useAutoNumberButton, *m_netLookupButton,
        *m_copyCatalogueButton;
    QCheckBox *m_clearAfterSaveCheck, *m_autoNumberCheck, *m_printLabelsCheck, *m_copiesCheck;
    QGroupBox *m_autoNumberGroup;
};
