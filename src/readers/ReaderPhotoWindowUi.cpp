// SPDX-License-Identifier: MIT
#include "readers/ReaderPhotoWindowUi.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

// The label is a child of the dialog, and the event filter installed below lets a press on the
// photo close the window.
ReaderPhotoWindow::ReaderPhotoWindow(const QByteArray &photo, QWidget *parent) : QDialog(parent), m_photoLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("RdEditPicFm"));
    setWindowTitle(QStringLiteral("Pic"));
    m_photoLabel->setObjectName(QStringLiteral("DBImage1"));
    // A 1×1 minimum keeps the label's pixmap from fixing a minimum size, so the window can still
    // shrink.
    m_photoLabel->setMinimumSize(1, 1);
    m_photoLabel->setAlignment(Qt::AlignCenter);
    m_photoLabel->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_photoLabel);
    m_picture.loadFromData(photo);
    // Without a readable picture the window is 300×360; otherwise each side of the picture is held
    // between 200 and 900, so a 120×1000 image opens at 200×900.
    resize(m_picture.isNull() ? QSize(300, 360) : m_picture.size().expandedTo(QSize(200, 200)).boundedTo(QSize(900, 900)));
}

void ReaderPhotoWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // On every resize the picture is stretched to the label's size, ignoring its aspect ratio;
    // with no picture the label stays blank.
    if (!m_picture.isNull())
        m_photoLabel->setPixmap(m_picture.scaled(m_photoLabel->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

bool ReaderPhotoWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only a press on the photo label closes the dialog, and the event is consumed; all other
    // events go to QDialog.
    if (watched == m_photoLabel && event->type() == QEvent::MouseButtonPress) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
