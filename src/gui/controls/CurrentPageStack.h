#pragma once

// A stack of pages as tall as its shown page, not as its tallest one.

#include <QStackedWidget>

class TCurrentPageStack : public QStackedWidget
{
    Q_OBJECT
public:
    explicit TCurrentPageStack(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return false; }
};
