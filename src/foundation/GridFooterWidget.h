// SPDX-License-Identifier: MIT
#pragma once
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

class QTableView;

// The footer line under a grid: one captioned value per column that has a footer
// ("共 12 条", "价格合计 1234.50"), in the columns' order on screen, each drawn whole.
// The values do not sit in their columns, whose widths the operator sets: they flow
// from the left and wrap onto further lines when the grid is too narrow for them, so
// no value is ever cut, whatever the column widths.
class GridFooterWidget : public QWidget
{
    Q_OBJECT

public:
    // One value and its caption; the value is drawn bold between prefix and suffix.
    struct Item {
        int column = -1; // model column
        QString prefix, value, suffix;
        QString text() const { return prefix + value + suffix; }
    };

    explicit GridFooterWidget(QTableView *view, QWidget *parent = nullptr);

    void setItems(const QList<Item> &items);
    // The text shown for a model column, empty when it has none or it is hidden.
    QString text(int column) const;
    // Where a column's text is drawn (empty when it is not): inside the widget, apart
    // from every other.
    QRect itemRect(int column) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Placed {
        const Item *item;
        QRect rect;
    };
    QList<const Item *> shownItems() const; // in the columns' order on screen
    QList<Placed> layoutItems(int width, int *height = nullptr) const;
    int itemWidth(const Item &item) const;
    int lineHeight() const;

    QTableView *m_view;
    QList<Item> m_items;
};
