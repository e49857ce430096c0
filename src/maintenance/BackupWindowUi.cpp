// SPDX-License-Identifier: MIT
#include "maintenance/BackupWindowUi.h"
#include "foundation/DayClock.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"
#include "maintenance/DatabaseBackup.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

BackupWindow::BackupWindow(SharedConnection &db, QWidget *parent)
    : QDialog(parent), m_db(db), m_driveCombo(new QComboBox(this)), m_folderList(new QTreeView(this)),
      m_folders(new QFileSystemModel(this)), m_folderEdit(new QLineEdit(this)), m_backupList(new QListWidget(this)),
      m_backupButton(new QPushButton(QStringLiteral("备份"), this)), m_closeButton(new QPushButton(QStringLiteral("返回"), this))
{
    setWindowTitle(QStringLiteral("备份数据"));
    m_driveCombo->setObjectName(QStringLiteral("DriveComboBox1"));
    m_folderList->setObjectName(QStringLiteral("DirectoryListBox1"));
    m_folderEdit->setObjectName(QStringLiteral("FolderEdit"));
    m_backupList->setObjectName(QStringLiteral("FileListBox1"));
    m_backupButton->setObjectName(QStringLiteral("Button1"));
    m_closeButton->setObjectName(QStringLiteral("Button2"));

    // Drives: the mounted volumes, the root first.
    QStringList roots{QDir::rootPath()};
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    m_driveCombo->addItems(roots);

    // Only folders are shown, without "." and "..".
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // Setting the root path is what starts the model loading folders in the background.
    m_folders->setRootPath(QDir::rootPath());
    m_folderList->setModel(m_folders);
    // Columns from 1 up are hidden, leaving just the name column.
    for (int c = 1; c < m_folders->columnCount(); ++c)
        m_folderList->hideColumn(c);
    m_folderList->header()->hide();

    // The example folder: where the database in use lies.
    const QString databaseFolder = m_db.dialect().isEmbedded()
        ? QFileInfo(m_db.settings().databaseFile()).absolutePath()
        : QDir::currentPath();
    auto *note = new QLabel(DatabaseBackup::restoreNote(), this);
    note->setWordWrap(true);
    auto *example = new QLabel(QStringLiteral("例如  ") + QDir::toNativeSeparators(databaseFolder) + QDir::separator(), this);
    example->setObjectName(QStringLiteral("ExampleLabel"));
    example->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("请选择好要备份的位置"), this), 0, 0, 1, 2);
    grid->addWidget(m_driveCombo, 1, 0);
    grid->addWidget(m_folderEdit, 1, 1);
    grid->addWidget(m_folderList, 2, 0);
    grid->addWidget(m_backupList, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_backupButton);
    buttons->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(note);
    layout->addWidget(example);
    layout->addLayout(buttons);
    resize(640, 440);

    connect(m_driveCombo, &QComboBox::currentTextChanged, this, &BackupWindow::showDrive);
    connect(m_folderList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                // Clicking a folder writes its path into the edit and lists the backups found
                // there.
                if (current.isValid()) {
                    m_folderEdit->setText(QDir::toNativeSeparators(m_folders->filePath(current)));
                    refreshFiles();
                }
            });
    // The model reads folders in the background: show the chosen one once its parent is read.
    connect(m_folders, &QFileSystemModel::directoryLoaded, this, [this] {
        // index() is valid only for folders the model has already loaded. That is why the initial
        // or typed folder is selected here once loading reaches it.
        const QModelIndex index = m_folders->index(QDir::fromNativeSeparators(m_folderEdit->text().trimmed()));
        if (index.isValid() && m_folderList->currentIndex() != index) {
            // Blocking selection signals keeps this programmatic selection from re-running the
            // click handler and refreshing the list again.
            QSignalBlocker quiet(m_folderList->selectionModel());
            m_folderList->setCurrentIndex(index);
        }
        if (index.isValid())
            m_folderList->scrollTo(index, QAbstractItemView::PositionAtCenter);
    });
    connect(m_folderEdit, &QLineEdit::editingFinished, this, [this] { showFolder(m_folderEdit->text()); });
    connect(m_backupButton, &QPushButton::clicked, this, &BackupWindow::backUpDatabase);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);

    // The window opens on the current directory, so its backups are listed at once.
    showFolder(QDir::currentPath());
}

void BackupWindow::showDrive()
{
    showFolder(m_driveCombo->currentText());
}

void BackupWindow::showFolder(const QString &folder)
{
    // The path is normalised first, so "C:\data\..\bak\" becomes "C:/bak" before the model lookup.
    const QString path = QDir::cleanPath(QDir::fromNativeSeparators(folder.trimmed()));
    const QModelIndex index = m_folders->index(path);
    if (index.isValid()) {
        QSignalBlocker quiet(m_folderList->selectionModel());
        m_folderList->setCurrentIndex(index);
        m_folderList->scrollTo(index, QAbstractItemView::PositionAtCenter);
    }
    // The edit and backup list follow the typed path even when the model has not loaded it yet.
    // The directoryLoaded handler selects it later.
    m_folderEdit->setText(QDir::toNativeSeparators(path));
    refreshFiles();
}

void BackupWindow::refreshFiles()
{
    m_backupList->clear();
    m_backupList->addItems(DatabaseBackup::backupsIn(QDir::fromNativeSeparators(m_folderEdit->text().trimmed())));
}

void BackupWindow::backUpDatabase()
{
    const QString folder = QDir::fromNativeSeparators(m_folderEdit->text().trimmed());
    const DatabaseBackup::Result r = DatabaseBackup::backup(m_db, folder, DayClock::now());
    // The list is refreshed before the result is checked, so it shows the folder's contents after
    // both success and failure.
    refreshFiles();
    if (!r.ok) {
        Messages::warn(this, r.message);
        return;
    }
    // On success, the title carries the written file's path.
    setWindowTitle(QStringLiteral("备份数据 ") + QDir::toNativeSeparators(r.file));
    Messages::info(this, QStringLiteral("备份成功!"));
}
