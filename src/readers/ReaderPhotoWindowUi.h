// SPDX-License-Identifier: MIT
#pragma once
#include <QByteArray>
#include <QDialog>

class QLabel;

// "Pic": a reader's photo stretched over the whole window; a click closes it.
class ReaderPhotoWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ReaderPhotoWindow(const QByteArray &photo, QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPixmap m_picture;
    QLabel *m_photoLabel;
};
