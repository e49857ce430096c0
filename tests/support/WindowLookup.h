// SPDX-License-Identifier: MIT
// Controls of a window found by object name (the form names: "Edit2", "Button1"), for
// window tests.
#pragma once
#include <QAbstractButton>
#include <QAnyStringView>
#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QTest>

// The control of type T named name below parent. A missing one ends the run with its
// name, as the caller could go on only by dereferencing null.
template <typename T>
T *child(const QObject *parent, QAnyStringView name)
{
    T *c = parent->findChild<T *>(name.toString());
    if (!c)
        qFatal("no control %s", qPrintable(name.toString()));
    return c;
}

template <typename T>
T *child(const QObject &parent, QAnyStringView name)
{
    return child<T>(&parent, name);
}

// Clicks the button named name (as the program would, not the mouse); the test fails
// when there is none.
inline void click(const QObject *parent, QAnyStringView name)
{
    auto *b = parent->findChild<QAbstractButton *>(name.toString());
    QVERIFY2(b, qPrintable(name.toString()));
    b->click();
}

// What the line edit, combo box or memo named name shows; "<none>" when there is no
// such control.
inline QString text(const QObject *parent, QAnyStringView name)
{
    QWidget *c = parent->findChild<QWidget *>(name.toString());
    if (auto *l = qobject_cast<QLineEdit *>(c))
        return l->text();
    if (auto *b = qobject_cast<QComboBox *>(c))
        return b->currentText();
    if (auto *m = qobject_cast<QPlainTextEdit *>(c))
        return m->toPlainText();
    return QStringLiteral("<none>");
}
