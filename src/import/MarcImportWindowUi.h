// SPDX-License-Identifier: MIT
#pragma once
#include "import/ImportDialogUi.h"
#include "import/MarcFile.h"

class CopyBatchDialog;
class LoginSession;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class SharedConnection;

// "马克marc数据导入": reads a file of CNMARC records into a list whose first column (名称)
// the operator may edit, then inserts the list into 图书 numbered from m_startNumberEdit + 1.
class MarcImportWindow : public ImportDialog
{
    Q_OBJECT
public:
    MarcImportWindow(SharedConnection &db, const LoginSession &session, QWidget *parent = nullptr);

    // 联机批量检索: the batch window over this one (window-modal), whose records come into the list.
    CopyBatchDialog *openBatch();
    // Appends records looked up on the targets to the list, for review and import, and
    // names the ISBNs not found in the report.
    void addRecords(const QList<MarcRecord> &records, const QStringList &notFoundLines);

private:
    void chooseFile(); // 打开marc文件
    void readRecords(); // 读取marc数据
    void importRecords(); // 导入本系统
    void makeExcel(); // 生成Excel
    void listToExcel(); // LvToExcel
    void exportList();

    SharedConnection &m_db;
    const LoginSession &m_session;
    QString m_path;
    QList<MarcFileRecord> m_unreadable; // the records of the chosen file that could not be read

    QPushButton *m_openButton, *m_readButton, *m_importButton, *m_makeExcelButton, *m_listToExcelButton, *m_exitButton,
        *m_batchButton;
    QLineEdit *m_startNumberEdit, *m_failedStatementEdit;
    QPlainTextEdit *m_reportText;
    QLabel *m_readCountLabel, *m_readTimeLabel, *m_importTimeLabel;
    QProgressBar *m_progressBar;
    QTreeWidget *m_recordsList;
};
