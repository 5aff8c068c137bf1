#pragma once

// Lays its widgets out left to right and starts a new line where the next one would
// not fit, so a row of buttons with long captions (another language, a larger font)
// grows downwards instead of cutting its texts. A separator where the line breaks is
// left out.

#include <QLayout>
#include <QList>

class TFlowLayout : public QLayout
{
public:
    explicit TFlowLayout(QWidget *parent = nullptr);
    ~TFlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

    // Lines the items took in the last layout (1 when all fit in one).
    int lineCount() const { return m_lines; }

private:
    // Places the items in rect (or only measures when !apply); returns the height used.
    int doLayout(const QRect &rect, bool apply, int *lines = nullptr) const;

    QList<QLayoutItem *> m_items;
    int m_lines = 1;
};
