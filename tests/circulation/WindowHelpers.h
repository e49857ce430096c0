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
