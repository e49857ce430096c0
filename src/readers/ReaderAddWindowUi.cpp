// SPDX-License-Identifier: MIT
#include "readers/ReaderAddWindowUi.h"
#include "foundation/LoginSession.h"
#include "foundation/Messages.h"
#include "foundation/Pinyin.h"
#include "foundation/SharedConnection.h"
#include "foundation/WindowPartsUi.h"
#include "readers/ReaderFormUi.h"
#include "readers/ReaderRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Runs read inside Messages::attempt and returns its list. If the read does not complete the list
// is empty, so a failed lookup leaves that combo box without choices instead of stopping the
// window.
QStringList listOrWarn(QWidget *w, const std::function<QStringList()> &read)
{
    QStringList items;
    Messages::attempt(w, [&] { items = read(); });
    return items;
}
} // namespace

// Builds the widgets and lays them out as label/box pairs in two columns, with the photo beside
// them. It hides 班级 and 院系 according to the session switches, wires the buttons, and lets clearAll
// set the starting values.
ReaderAddWindow::ReaderAddWindow(SharedConnection &db, LoginSession &session, QWidget *parent)
    : QDialog(parent), m_db(db), m_session(session)
{
    setObjectName(QStringLiteral("RdAddFm"));
    setWindowTitle(QStringLiteral("读者添加"));
    using namespace ReaderFormUi;
    m_numberEdit = lineEdit(this, "Edit1");
    m_nameEdit = lineEdit(this, "Edit2");
    m_documentNumberEdit = lineEdit(this, "Edit3");
    m_phoneEdit = lineEdit(this, "Edit4");
    m_addressEdit = lineEdit(this, "Edit5");
    m_pinyinEdit = lineEdit(this, "Edit6", true);
    m_cardIdEdit = lineEdit(this, "Edit7");
    // 性别 offers 男 and 女. 类别, 部门 and 有效证件 come from ReaderRegistry lookups. 班级 and 院系 start with no
    // choices.
    m_sexCombo = choiceBox(QStringLiteral("ComboBox1"), {QStringLiteral("男"), QStringLiteral("女")}, this);
    m_categoryCombo = choiceBox(QStringLiteral("ComboBox2"),
                          listOrWarn(this, [&db] { return ReaderRegistry::categoryNames(db); }), this);
    m_unitCombo = choiceBox(QStringLiteral("ComboBox3"), listOrWarn(this, [&db] { return ReaderRegistry::unitNames(db); }),
                          this);
    m_documentCombo = choiceBox(QStringLiteral("ComboBox4"),
                          listOrWarn(this, [&db] { return ReaderRegistry::documentNames(db); }), this);
    m_classCombo = choiceBox(QStringLiteral("ComboBox5"), {}, this);
    m_departmentCombo = choiceBox(QStringLiteral("ComboBox6"), {}, this);
    m_validUntilDate = new QDateEdit(this);
    m_validUntilDate->setObjectName(QStringLiteral("DateTimePicker1"));
    m_validUntilDate->setCalendarPopup(true);
    m_validUntilDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // The upper date limit is 9999-12-31.
    m_validUntilDate->setMaximumDate(QDate(9999, 12, 31));
    WindowParts::pickSectionOnClick(m_validUntilDate);
    m_remarkText = new QPlainTextEdit(this);
    m_remarkText->setObjectName(QStringLiteral("Memo1"));
    m_remarkText->setMaximumHeight(60);
    m_photoLabel = photoLabel("Image1", this);
    m_saveButton = button(this, "Button1", QStringLiteral("保存"));
    m_backButton = button(this, "Button2", QStringLiteral("返回"));
    m_photoButton = button(this, "Button4", QStringLiteral("照片"));
    m_clearAfterSaveCheck = new QCheckBox(QStringLiteral("保存后清空数据"), this);
    m_clearAfterSaveCheck->setObjectName(QStringLiteral("CheckBox1"));
    // Ticked by default, so after each save the form starts blank again.
    m_clearAfterSaveCheck->setChecked(true);
    m_classLabel = new QLabel(QStringLiteral("班级"), this);
    m_departmentLabel = new QLabel(QStringLiteral("院系"), this);

    auto *grid = new QGridLayout;
    int row = 0;
    // A pair puts the label in grid column 2*column and the box in 2*column+1, so column 1 lands
    // in grid columns 2 and 3. The 备注 row below spans columns 1 to 3.
    auto pair = [&](QWidget *label, QWidget *box, int column) {
        grid->addWidget(label, row, column * 2);
        grid->addWidget(box, row, column * 2 + 1);
    };
    // requiredLabel is used only for 读者编号, 读者姓名 and 类别.
    pair(requiredLabel(QStringLiteral("读者编号"), this), m_numberEdit, 0);
    pair(new QLabel(QStringLiteral("读者卡号"), this), m_cardIdEdit, 1);
    ++row;
    pair(requiredLabel(QStringLiteral("读者姓名"), this), m_nameEdit, 0);
    pair(new QLabel(QStringLiteral("拼音"), this), m_pinyinEdit, 1);
    ++row;
    pair(new QLabel(QStringLiteral("性别"), this), m_sexCombo, 0);
    pair(requiredLabel(QStringLiteral("类别"), this), m_categoryCombo, 1);
    ++row;
    pair(new QLabel(QStringLiteral("有效证件"), this), m_documentCombo, 0);
    pair(new QLabel(QStringLiteral("证件号码"), this), m_documentNumberEdit, 1);
    ++row;
    pair(new QLabel(QStringLiteral("联系电话"), this), m_phoneEdit, 0);
    pair(new QLabel(QStringLiteral("有效期"), this), m_validUntilDate, 1);
    ++row;
    pair(m_classLabel, m_classCombo, 0);
    pair(m_departmentLabel, m_departmentCombo, 1);
    ++row;
    pair(new QLabel(QStringLiteral("部门"), this), m_unitCombo, 0);
    pair(new QLabel(QStringLiteral("住址"), this), m_addressEdit, 1);
    ++row;
    grid->addWidget(new QLabel(QStringLiteral("备注"), this), row, 0);
    grid->addWidget(m_remarkText, row, 1, 1, 3);

    auto *photo = new QVBoxLayout;
    photo->addWidget(m_photoLabel);
    photo->addWidget(m_photoButton);
    photo->addStretch();
    auto *top = new QHBoxLayout;
    top->addLayout(grid, 1);
    top->addLayout(photo);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_clearAfterSaveCheck);
    buttons->addStretch();
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_backButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    // The class and department boxes only when the library uses them.
    m_classLabel->setVisible(m_session.switches.显示班级);
    m_classCombo->setVisible(m_session.switches.显示班级);
    m_departmentLabel->setVisible(m_session.switches.显示院系);
    m_departmentCombo->setVisible(m_session.switches.显示院系);

    // Every change to the name recomputes 拼音, overwriting whatever that box holds.
    connect(m_nameEdit, &QLineEdit::textChanged, this, &ReaderAddWindow::updatePinyin);
    connect(m_photoButton, &QPushButton::clicked, this, &ReaderAddWindow::changePhoto);
    connect(m_saveButton, &QPushButton::clicked, this, &ReaderAddWindow::saveReader);
    connect(m_backButton, &QPushButton::clicked, this, &QDialog::reject);
    // The window opens with the same values it returns to after a save with 保存后清空数据 ticked.
    clearAll();
}

// Sex is reset to 男 and the category to 普通. Each free-choice combo gets both index -1 and empty
// edit text. Clearing the name also runs updatePinyin before the pinyin box itself is cleared.
void ReaderAddWindow::clearAll()
{
    m_sexCombo->setCurrentText(QStringLiteral("男"));
    m_categoryCombo->setCurrentText(QStringLiteral("普通"));
    for (QComboBox *box : {m_unitCombo, m_documentCombo, m_classCombo, m_departmentCombo}) {
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
    for (QLineEdit *e : {m_numberEdit, m_nameEdit, m_documentNumberEdit, m_phoneEdit, m_addressEdit, m_pinyinEdit, m_cardIdEdit})
        e->clear();
    m_remarkText->clear();
    // The photo bytes are dropped and the label is redrawn empty. The validity date returns to
    // ReaderRegistry::defaultValidUntil().
    m_photo.clear();
    showPhoto();
    m_validUntilDate->setDate(ReaderRegistry::defaultValidUntil());
}

void ReaderAddWindow::updatePinyin()
{
    m_pinyinEdit->setText(PinyinOf(m_nameEdit->text()));
}

void ReaderAddWindow::showPhoto()
{
    ReaderFormUi::showPhoto(m_photoLabel, m_photo);
}

// m_photo is replaced only when choosePhoto reports a chosen photo, so cancelling the choice keeps
// the current one.
void ReaderAddWindow::changePhoto()
{
    QByteArray bmp;
    if (ReaderFormUi::choosePhoto(this, &bmp)) {
        m_photo = bmp;
        showPhoto();
    }
}

// Collects every widget into a ReaderForm; missingRequired may refuse it with a message. Otherwise
// the reader is registered with the session's 开户费 and the operator's name, inside
// Messages::attempt.
void ReaderAddWindow::saveReader()
{
    ReaderForm f;
    f.number = m_numberEdit->text();
    f.cardId = m_cardIdEdit->text();
    f.name = m_nameEdit->text();
    f.sex = m_sexCombo->currentText();
    f.category = m_categoryCombo->currentText();
    f.document = m_documentCombo->currentText();
    f.documentNumber = m_documentNumberEdit->text();
    f.phone = m_phoneEdit->text();
    f.validUntil = m_validUntilDate->date();
    f.className = m_classCombo->currentText();
    f.department = m_departmentCombo->currentText();
    f.unit = m_unitCombo->currentText();
    f.address = m_addressEdit->text();
    f.remark = m_remarkText->toPlainText();
    f.photo = m_photo;
    const QString missing = ReaderRegistry::missingRequired(f);
    if (!missing.isEmpty()) {
        Messages::warn(this, missing);
        return;
    }
    // If the registration does not complete, the method returns with all typed values kept.
    if (!Messages::attempt(this, [&] {
        ReaderRegistry::registerReader(m_db, f, m_session.switches.开户费, m_session.OperatorName);
    }))
        return;
    // Read by the search window through savedAny to decide whether to refresh.
    m_savedAny = true;
    Messages::info(this, QStringLiteral("保存完毕"));
    // With the box unticked the typed values stay in place after the save.
    if (m_clearAfterSaveCheck->isChecked())
        clearAll();
}
