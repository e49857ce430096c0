// SPDX-License-Identifier: MIT
#include "maintenance/CleanupWindowUi.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"
#include "maintenance/DataCleanup.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Builds a red warning, one check box per clean-up step in two columns, a 全选 box below them, and
// the 确定 and 返回 buttons.
CleanupWindow::CleanupWindow(SharedConnection &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setWindowTitle(QStringLiteral("清理数据"));
    auto *warning = new QGroupBox(QStringLiteral("重要提示:"), this);
    auto *note = new QLabel(QStringLiteral("此步操作将永久性删除数据信息,强烈建议您备份数据后再进行."), warning);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #b00000;"));
    (new QVBoxLayout(warning))->addWidget(note);

    // One object name per step, read as names[i] in the loop, so steps() may hold at most eight
    // entries.
    const char *names[] = {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4",
                           "CheckBox5", "CheckBox6", "CheckBox7", "CheckBox9"};
    auto *boxes = new QGroupBox(this);
    auto *grid = new QGridLayout(boxes);
    int i = 0;
    for (const DataCleanup::Step &s : DataCleanup::steps()) {
        auto *box = new QCheckBox(s.box, boxes);
        box->setObjectName(QString::fromLatin1(names[i]));
        // Step i goes to row i / 2, column i % 2; for example, the fifth step (i = 4) sits at row
        // 2, column 0.
        grid->addWidget(box, i / 2, i % 2);
        m_boxes << box;
        ++i;
    }
    m_selectAllCheck = new QCheckBox(QStringLiteral("全选"), boxes);
    m_selectAllCheck->setObjectName(QStringLiteral("CheckBox8"));
    // 全选 goes one row below the last step row; with eight steps, the steps fill rows 0 to 3 and 全选
    // sits at row 5.
    grid->addWidget(m_selectAllCheck, i / 2 + 1, 0);

    m_okButton = new QPushButton(QStringLiteral("确定"), this);
    m_okButton->setObjectName(QStringLiteral("Button1"));
    m_closeButton = new QPushButton(QStringLiteral("返回"), this);
    m_closeButton->setObjectName(QStringLiteral("Button2"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(warning);
    layout->addWidget(boxes);
    layout->addLayout(buttons);

    // clicked, unlike toggled, is emitted only by a click, so checkAll does not react to
    // setChecked calls.
    connect(m_selectAllCheck, &QCheckBox::clicked, this, &CleanupWindow::checkAll);
    connect(m_okButton, &QPushButton::clicked, this, &CleanupWindow::cleanUp);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Copies the state of 全选 to every step box. Unticking a single step afterwards leaves 全选 as it is.
void CleanupWindow::checkAll()
{
    for (QCheckBox *box : std::as_const(m_boxes))
        box->setChecked(m_selectAllCheck->isChecked());
}

// The password is asked first. A cancelled prompt and a refused password both lead to the same
// warning, and nothing is deleted.
void CleanupWindow::cleanUp()
{
    QString password;
    if (!Messages::askPassword(this, &password) || !DataCleanup::passwordAccepted(password)) {
        Messages::warn(this, DataCleanup::wrongPassword());
        return;
    }
    QList<DataCleanup::Part> chosen;
    // m_boxes was built in the order of steps(), so box i stands for steps()[i].part.
    for (int i = 0; i < m_boxes.size(); ++i)
        if (m_boxes[i]->isChecked())
            chosen << DataCleanup::steps()[i].part;
    // The password goes to run as well. On success each message is shown in turn, then the dialog
    // closes with accept.
    const DataCleanup::Result r = DataCleanup::run(m_db, password, chosen);
    if (!r.ok) {
        Messages::warn(this, r.error); // nothing was deleted; the window stays open
        return;
    }
    for (const QString &message : r.messages)
        Messages::info(this, message);
    accept();
}
