// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>

class QCheckBox;
class QPushButton;

// "本机设置": how this workstation's counter takes a barcode scanner, in de.ini's part1:
// WinA (Enter in the lending window's item box looks the item up), ScanMsgBox (the
// scan messages come as boxes as well as on the status line) and ScanReturn (a scan
// that finds one open loan returns it). Written for the next start; every other line
// of the file stays.
class LocalSettingsWindow : public QDialog
{
    Q_OBJECT
public:
    explicit LocalSettingsWindow(QWidget *parent = nullptr, const QString &iniPath = QString());

private:
    void saveSettings(); // 保存

    QString m_iniPath;
    QCheckBox *m_enterFindsCheck, *m_boxesCheck, *m_scanReturnCheck;
    QPushButton *m_saveButton, *m_closeButton;
};
