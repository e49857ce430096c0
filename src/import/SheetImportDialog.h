// SPDX-License-Identifier: MIT
#pragma once
#include "import/ImportResult.h"

#include "import/ImportDialogUi.h"

#include <QDateTime>

class LoginSession;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class SharedConnection;
struct SheetLayout;

// What tells the four spreadsheet import windows apart.
struct SheetImportWindow {
    const SheetLayout *layout = nullptr;
    QString title;
    QString clockCaption; // the first numbering box; empty: the window has no numbering
    bool showsStatement = true;  // the failed statement in m_failedStatementEdit
    bool listsFailedRows = true; // m_failedRowsList and " 生成Excel"
    bool showsElapsed = true;    // m_elapsedLabel
    QStringList helpTexts;
};

// The import frame the four windows share: "选择Excel" shows the sheet's header row beside
// the layout's fields, "开始导入" asks the import password and runs the import, with the
// progress bar moving and the window painting, then shows the failed rows and the summary.
class SheetImportDialog : public ImportDialog
{
    Q_OBJECT
public:
    SheetImportDialog(SharedConnection &db, const LoginSession &session, const SheetImportWindow &window,
                      QWidget *parent = nullptr);

    // The help texts every window starts from.
    static QStringList standardHelp();

private:
    void chooseSheet(); // 选择Excel
    void importSheet(); // 开始导入
    void clearLists(); // 清空list
    void exportFailedRows(); //  生成Excel
    void setStartNumber(); // 确定
    void showResult(const ImportResult &result);
    // The sheet's last row: counted when it was chosen, again when it changed since; -1
    // with *error when it cannot be read.
    int rowCount(QString *error);

    SharedConnection &m_db;
    const LoginSession &m_session;
    SheetImportWindow m_window;
    QString m_path;
    struct Counted {
        QString path;
        qint64 size = -1;
        QDateTime modified;
        int rows = 0;
    } m_counted;

    QPushButton *m_chooseButton, *m_importButton, *m_clearButton, *m_exitButton, *m_exportButton, *m_setStartButton;
    QListWidget *m_sheetHeadersList, *m_fieldsList;
    QPlainTextEdit *m_reportText;
    QTreeWidget *m_failedRowsList;
    QLineEdit *m_failedStatementEdit, *m_startNumberEdit;
    QCheckBox *m_clockNumberingCheck, *m_customStartCheck;
    QLabel *m_startNumberLabel, *m_rowCountLabel, *m_columnCountLabel, *m_elapsedLabel;
    QProgressBar *m_progressBar;
};
