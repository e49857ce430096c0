// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeView;
class SharedConnection;

// The backup window "备份数据": a folder chosen by drive and folder tree, the backups
// already in it, and 备份, which writes the engine's online copy of the database there.
class BackupWindow : public QDialog
{
    Q_OBJECT
public:
    explicit BackupWindow(SharedConnection &db, QWidget *parent = nullptr);

private:
    void showDrive();
    void showFolder(const QString &folder);
    void refreshFiles();
    void backUpDatabase(); // 备份

    SharedConnection &m_db;
    QComboBox *m_driveCombo;
    QTreeView *m_folderList;
    QFileSystemModel *m_folders;
    QLineEdit *m_folderEdit;
    QListWidget *m_backupList;
    QPushButton *m_backupButton, *m_closeButton;
};
