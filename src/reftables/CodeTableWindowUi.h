// SPDX-License-Identifier: MIT
#pragma once
#include "reftables/CodeTableEditorWidget.h"

class LoginSession;

// The window of one code table. The ten windows differ only by their row in the
// table of kinds (CodeTableWindowUi.cpp): form name, caption, code table, header sort
// and placement.
class CodeTableWindow : public CodeTableEditorWidget
{
    Q_OBJECT
public:
    enum class Kind {
        BookClass,    // 分类; opens centred on the screen
        BookSubclass, // 二级分类
        Publisher,    // 出版社名 with ISBN prefix and place; sorts by a click on a column head
        Department,   // 单位名称
        Shelf,        // 存放位置
        DocumentType, // 证件名
        Currency,     // 币种
        ListA1,       // a1 to a3: lists named by the library (系统设置.a1..a3); the
        ListA2,       // window takes that caption from the session each time it is shown
        ListA3,
    };

    CodeTableWindow(Kind kind, const SharedConnection &db, const LoginSession &session,
                    QWidget *parent = nullptr);
    // The window keeps the session to read the captions again; it must outlive the window.
    CodeTableWindow(Kind, const SharedConnection &, LoginSession &&, QWidget * = nullptr) = delete;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Spec;
    static const Spec &spec(Kind kind);
    static QString caption(const Spec &spec, const LoginSession &session);

    const Spec &m_spec;
    const LoginSession &m_session;
};
