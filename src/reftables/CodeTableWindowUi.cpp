// SPDX-License-Identifier: MIT
#include "reftables/CodeTableWindowUi.h"
#include "foundation/LoginSession.h"

#include <QScreen>
#include <QShowEvent>

#include <iterator>

// What sets one code-table window apart from the others.
struct CodeTableWindow::Spec {
    Kind kind;
    QString objectName;
    QString title;                            // the fixed caption, unless captionSwitch is set
    QString LibrarySwitches::*captionSwitch;  // the switch that names the list, or none
    CodeTable (*table)();
    bool headerSort;                          // sorting by a click on a column head
    bool centred;                             // moved to the centre of the screen when shown
};

const CodeTableWindow::Spec &CodeTableWindow::spec(Kind kind)
{
    static const Spec kinds[] = {
        {Kind::BookClass, QStringLiteral("BkKindFm"), QStringLiteral("分类设置"), nullptr,
         CodeTables::bookClass, false, true},
        {Kind::BookSubclass, QStringLiteral("Bk2KindFm"), QStringLiteral("二级分类设置"), nullptr,
         CodeTables::bookSubclass, false, false},
        {Kind::Publisher, QStringLiteral("PubFm"), QStringLiteral("出版社名设置"), nullptr,
         CodeTables::publisher, true, false},
        {Kind::Department, QStringLiteral("DepartMentFm"), QStringLiteral("单位/部门名称设置"), nullptr,
         CodeTables::department, false, false},
        {Kind::Shelf, QStringLiteral("PlaceFm"), QStringLiteral("存放位置名设置"), nullptr,
         CodeTables::place, false, false},
        {Kind::DocumentType, QStringLiteral("PaperFm"), QStringLiteral("证件名设置"), nullptr,
         CodeTables::paper, false, false},
        {Kind::Currency, QStringLiteral("MoneyKindFm"), QStringLiteral("币种设置"), nullptr,
         CodeTables::moneyKind, false, false},
        {Kind::ListA1, QStringLiteral("a1Fm"), QString(), &LibrarySwitches::a1Caption,
         CodeTables::a1, false, false},
        {Kind::ListA2, QStringLiteral("a2Fm"), QString(), &LibrarySwitches::a2Caption,
         CodeTables::a2, false, false},
        {Kind::ListA3, QStringLiteral("a3Fm"), QString(), &LibrarySwitches::a3Caption,
         CodeTables::a3, false, false},
    };
    // One row a kind, in the order of the enumeration.
    const auto index = static_cast<std::size_t>(kind);
    Q_ASSERT(index < std::size(kinds) && kinds[index].kind == kind);
    return kinds[index];
}

QString CodeTableWindow::caption(const Spec &spec, const LoginSession &session)
{
    return spec.captionSwitch ? session.switches.*spec.captionSwitch : spec.title;
}

CodeTableWindow::CodeTableWindow(Kind kind, const SharedConnection &db, const LoginSession &session,
                                 QWidget *parent)
    : CodeTableEditorWidget(db, spec(kind).table(), caption(spec(kind), session), parent),
      m_spec(spec(kind)), m_session(session)
{
    setObjectName(m_spec.objectName);
    if (m_spec.headerSort)
        enableHeaderSort();
}

void CodeTableWindow::showEvent(QShowEvent *event)
{
    // The library may have renamed the list since the window was made.
    if (m_spec.captionSwitch)
        setWindowTitle(caption(m_spec, m_session));
    CodeTableEditorWidget::showEvent(event);
    if (!m_spec.centred || event->spontaneous())
        return;
    if (const QScreen *s = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}
