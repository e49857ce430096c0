// SPDX-License-Identifier: MIT
#include "readers/ReaderEditWindowUi.h"
#include "foundation/LoginSession.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"
#include "readers/ReaderPhotoWindowUi.h"
#include "readers/ReaderFormUi.h"
#include "readers/ReaderRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// An empty date shows as a blank: the lowest value of the box stands for it.
const QDateTime kNoDateTime(QDate(1900, 1, 1), QTime(0, 0));

// Works for both QDateEdit and QDateTimeEdit. With kNoDateTime as the minimum and a space as the
// special value text, the lowest value displays as blank. fill maps an invalid stored date to that
// minimum, and saveReader maps it back.
template <typename Edit>
Edit *dateBox(const char *name, const QString &format, QWidget *parent)
{
    auto *e = new Edit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setDisplayFormat(format);
    e->setCalendarPopup(true);
    e->setMinimumDateTime(kNoDateTime);
    e->setMaximumDate(QDate(9999, 12, 31));
    e->setSpecialValueText(QStringLiteral(" "));
    return e;
}

// A DatabaseError is swallowed without a message, and the combo box gets no choices. Other
// exceptions are not caught.
QStringList listOf(const std::function<QStringList()> &read)
{
    try {
        return read();
    } catch (const DatabaseError &) {
        return {};
    }
}
} // namespace

// Builds and lays out the widgets, loads the reader by number into m_form, and fills the widgets
// from it. The name-to-pinyin slot is connected only after fill, so loading the name does not
// recompute the stored py.
ReaderEditWindow::ReaderEditWindow(SharedConnection &db, LoginSession &session, const QString &readerNumber, QWidget *parent)
    : QDialog(parent), m_db(db), m_number(readerNumber)
{
    setObjectName(QStringLiteral("RdEditFm"));
    setWindowTitle(QStringLiteral("读者编辑"));
    using namespace ReaderFormUi;
    m_numberEdit = lineEdit(this, "DBEdit1");
    m_nameEdit = lineEdit(this, "DBEdit2");
    m_classEdit = lineEdit(this, "DBEdit3");
    m_departmentEdit = lineEdit(this, "DBEdit4");
    m_phoneEdit = lineEdit(this, "DBEdit5");
    // Loans, state, balance and pinyin are shown, but saveReader never reads these boxes, so their
    // saved values come from m_form.
    m_loansEdit = lineEdit(this, "DBEdit6", true);
    m_stateEdit = lineEdit(this, "DBEdit7", true);
    m_balanceEdit = lineEdit(this, "DBEdit8", true);
    m_documentNumberEdit = lineEdit(this, "DBEdit9");
    m_addressEdit = lineEdit(this, "DBEdit10");
    m_pinyinEdit = lineEdit(this, "DBEdit11", true);
    m_cardIdEdit = lineEdit(this, "DBEdit12");
    m_sexCombo = choiceBox(QStringLiteral("DBComboBox1"), {QStringLiteral("男"), QStringLiteral("女")}, this);
    m_categoryCombo = choiceBox(QStringLiteral("DBComboBox2"), listOf([&db] { return ReaderRegistry::categoryNames(db); }), this);
    m_unitCombo = choiceBox(QStringLiteral("DBComboBox3"), listOf([&db] { return ReaderRegistry::unitNames(db); }), this);
    m_documentCombo = choiceBox(QStringLiteral("DBComboBox4"), listOf([&db] { return ReaderRegistry::documentNames(db); }), this);
    m_remarkText = new QPlainTextEdit(this);
    m_remarkText->setObjectName(QStringLiteral("DBMemo1"));
    m_remarkText->setMaximumHeight(60);
    // The registration box shows date and time, while the validity box shows the date only; both
    // treat their minimum as no date.
    m_registeredDate = dateBox<QDateTimeEdit>("dxDBDateEdit1", QStringLiteral("yyyy-MM-dd hh:mm:ss"), this);
    m_validUntilDate = dateBox<QDateEdit>("dxDBDateEdit2", QStringLiteral("yyyy-MM-dd"), this);
    m_photoLabel = photoLabel("DBImage1", this);
    m_saveButton = button(this, "Button1", QStringLiteral("保存"));
    m_cancelButton = button(this, "Button2", QStringLiteral("取消"));
    m_enlargeButton = button(this, "Button3", QStringLiteral("放大"));
    m_photoButton = button(this, "Button4", QStringLiteral("更改照片"));
    m_passwordEdit = lineEdit(this, "passwordEdit");
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_resetPasswordButton = button(this, "resetPasswordButton", QStringLiteral("重置密码"));

    auto *grid = new QGridLayout;
    int row = 0;
    // Returns the label, so the 班级 and 院系 labels can be hidden together with their boxes.
    auto pair = [&](const QString &label, QWidget *box, int column) {
        auto *l = new QLabel(label, this);
        grid->addWidget(l, row, column * 2);
        grid->addWidget(box, row, column * 2 + 1);
        return l;
    };
    pair(QStringLiteral("编号"), m_numberEdit, 0);
    pair(QStringLiteral("读者卡号"), m_cardIdEdit, 1);
    ++row;
    pair(QStringLiteral("姓名"), m_nameEdit, 0);
    pair(QStringLiteral("拼音"), m_pinyinEdit, 1);
    ++row;
    pair(QStringLiteral("性别"), m_sexCombo, 0);
    pair(QStringLiteral("类别"), m_categoryCombo, 1);
    ++row;
    QLabel *classLabel = pair(QStringLiteral("班级"), m_classEdit, 0);
    QLabel *departmentLabel = pair(QStringLiteral("院系"), m_departmentEdit, 1);
    ++row;
    pair(QStringLiteral("部门"), m_unitCombo, 0);
    pair(QStringLiteral("有效证件"), m_documentCombo, 1);
    ++row;
    pair(QStringLiteral("证件号码"), m_documentNumberEdit, 0);
    pair(QStringLiteral("联系电话"), m_phoneEdit, 1);
    ++row;
    pair(QStringLiteral("住址"), m_addressEdit, 0);
    pair(QStringLiteral("借阅次数"), m_loansEdit, 1);
    ++row;
    pair(QStringLiteral("登记日期"), m_registeredDate, 0);
    pair(QStringLiteral("有效期"), m_validUntilDate, 1);
    ++row;
    pair(QStringLiteral("状态"), m_stateEdit, 0);
    pair(QStringLiteral("卡内金额"), m_balanceEdit, 1);
    ++row;
    auto *password = new QHBoxLayout;
    password->addWidget(m_passwordEdit, 1);
    password->addWidget(m_resetPasswordButton);
    grid->addWidget(new QLabel(QStringLiteral("密码"), this), row, 0);
    grid->addLayout(password, row, 1);
    ++row;
    grid->addWidget(new QLabel(QStringLiteral("备注"), this), row, 0);
    grid->addWidget(m_remarkText, row, 1, 1, 3);

    // The class and department rows stay in the grid and are only hidden when the library does not
    // use them.
    const bool showClass = session.switches.显示班级;
    const bool showDepartment = session.switches.显示院系;
    classLabel->setVisible(showClass);
    m_classEdit->setVisible(showClass);
    departmentLabel->setVisible(showDepartment);
    m_departmentEdit->setVisible(showDepartment);

    auto *photo = new QVBoxLayout;
    photo->addWidget(m_photoLabel);
    photo->addWidget(m_photoButton);
    photo->addWidget(m_enlargeButton);
    photo->addStretch();
    auto *top = new QHBoxLayout;
    top->addLayout(grid, 1);
    top->addLayout(photo);
    layOut(this, top, m_saveButton, m_cancelButton);
    // The result of load is kept in m_found. fill runs regardless, showing whatever m_form holds.
    Messages::attempt(this, [&] { m_found = ReaderRegistry::load(db, readerNumber, &m_form); });
    fill();
    // py follows the name as the save will store it: the stored value while the name is unchanged.
    connect(m_nameEdit, &QLineEdit::textChanged, this, [this](const QString &name) {
        // editedPinyin receives the stored name, the stored py and the new name, so the pinyin box
        // shows the value the save will store.
        m_pinyinEdit->setText(ReaderRegistry::editedPinyin(m_form.name, m_form.py, name));
    });
    connect(m_resetPasswordButton, &QPushButton::clicked, this,
            [this] { m_passwordEdit->setText(ReaderRegistry::defaultPassword()); });
    connect(m_saveButton, &QPushButton::clicked, this, &ReaderEditWindow::saveReader);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_enlargeButton, &QPushButton::clicked, this, &ReaderEditWindow::showLargePhoto);
    connect(m_photoButton, &QPushButton::clicked, this, &ReaderEditWindow::changePhoto);
}

// Copies m_form into the widgets. Invalid dates are shown as the blank minimum, and the loan count
// is shown as a number.
void ReaderEditWindow::fill()
{
    const ReaderForm &f = m_form;
    m_numberEdit->setText(f.number);
    m_nameEdit->setText(f.name);
    m_sexCombo->setCurrentText(f.sex);
    m_categoryCombo->setCurrentText(f.category);
    m_classEdit->setText(f.className);
    m_departmentEdit->setText(f.department);
    m_unitCombo->setCurrentText(f.unit);
    m_documentCombo->setCurrentText(f.document);
    m_documentNumberEdit->setText(f.documentNumber);
    m_addressEdit->setText(f.address);
    m_remarkText->setPlainText(f.remark);
    m_phoneEdit->setText(f.phone);
    m_loansEdit->setText(QString::number(f.loans));
    m_registeredDate->setDateTime(f.registered.isValid() ? f.registered : kNoDateTime);
    m_stateEdit->setText(f.state);
    m_balanceEdit->setText(f.balance);
    m_validUntilDate->setDate(f.validUntil.isValid() ? f.validUntil : kNoDateTime.date());
    m_pinyinEdit->setText(f.py);
    m_passwordEdit->setText(f.password);
    m_cardIdEdit->setText(f.cardId);
    ReaderFormUi::showPhoto(m_photoLabel, f.photo);
}

// Starts from a copy of m_form, so fields without an editable widget keep their loaded values:
// loans, state, balance, py and the possibly changed photo. The update is keyed by m_number, the
// number the window opened with, even if the number box was changed.
void ReaderEditWindow::saveReader()
{
    ReaderForm f = m_form;
    f.number = m_numberEdit->text();
    f.name = m_nameEdit->text();
    f.sex = m_sexCombo->currentText();
    f.category = m_categoryCombo->currentText();
    f.className = m_classEdit->text();
    f.department = m_departmentEdit->text();
    f.unit = m_unitCombo->currentText();
    f.document = m_documentCombo->currentText();
    f.documentNumber = m_documentNumberEdit->text();
    f.address = m_addressEdit->text();
    f.remark = m_remarkText->toPlainText();
    f.phone = m_phoneEdit->text();
    // A date box left at its blank minimum is saved as an invalid value, meaning no date. Any
    // other value is saved as shown.
    f.registered = m_registeredDate->dateTime() == kNoDateTime ? QDateTime() : m_registeredDate->dateTime();
    f.validUntil = m_validUntilDate->date() == kNoDateTime.date() ? QDate() : m_validUntilDate->date();
    f.cardId = m_cardIdEdit->text();
    f.password = m_passwordEdit->text();
    bool updated = false;
    if (!Messages::attempt(this, [&] { updated = ReaderRegistry::update(m_db, m_number, f); }))
        return; // the window stays open with the typed values
    // update returning false means no row matched m_number; the window warns and stays open.
    if (!updated) {
        Messages::warn(this, QStringLiteral("没有找到对应的记录!"));
        return;
    }
    // Accepted tells the search window to refresh its list.
    accept();
}

// Shows m_form.photo, which includes a photo changed in this window but not yet saved.
void ReaderEditWindow::showLargePhoto()
{
    ReaderPhotoWindow pic(m_form.photo, this);
    pic.exec();
}

// The chosen photo goes into m_form.photo only. It reaches the database through saveReader, and
// cancelling the window drops it.
void ReaderEditWindow::changePhoto()
{
    QByteArray bmp;
    if (ReaderFormUi::choosePhoto(this, &bmp)) {
        m_form.photo = bmp;
        ReaderFormUi::showPhoto(m_photoLabel, m_form.photo);
    }
}
