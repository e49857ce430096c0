// SPDX-License-Identifier: MIT
// Helpers of the counter's window tests.
#pragma once
#include "ModalWindow.h"
#include "WindowLookup.h"
#include <QLineEdit>
#include <QTest>

// Types into a box as a barcode scanner does: the text, then Enter.
inline void scan(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// Types as a scanner into whatever box has the focus, as the operator leaves it: the
// text (replacing a selection, appended otherwise), then Enter. Returns that box.
inline QWidget *scanHere(const QString &text)
{
    QWidget *box = QApplication::focusWidget();
    if (!box)
        qFatal("no focus for the scan %s", qPrintable(text));
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    return box;
}

// A key pressed wherever the focus is (F9 at the counter).
inline void pressHere(Qt::Key key)
{
    QWidget *w = QApplication::focusWidget();
    if (!w)
        qFatal("no focus for a key");
    QTest::keyClick(w, key);
}
