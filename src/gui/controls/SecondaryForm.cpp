#include "gui/controls/SecondaryForm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

TSecondaryForm::TSecondaryForm(QWidget *owner, const TAppStrings &strings, const QSize &designedClientSize,
                               const QSize &minimumSize)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_strings(strings)
{
    setModal(false);
    setMinimumSize(minimumSize);
    resize(designedClientSize);
}

void TSecondaryForm::setStaysOnTop(bool on)
{
    if (staysOnTop() == on)
        return;
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (wasVisible)
        show();
}

bool TSecondaryForm::staysOnTop() const
{
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void TSecondaryForm::showEvent(QShowEvent *event)
{
    if (m_centreOnShow && !event->spontaneous()) {
        if (const QWidget *owner = parentWidget(); owner && owner->isVisible()) {
            QRect r = frameGeometry();
            r.moveCenter(owner->frameGeometry().center());
            if (const QScreen *s = owner->screen())
                r.moveTopLeft(QPoint(std::max(r.left(), s->availableGeometry().left()),
                                     std::max(r.top(), s->availableGeometry().top())));
            move(r.topLeft());
        }
    }
    QDialog::showEvent(event);
}

QPushButton *TSecondaryForm::makeCloseButton(const QSize &fixedSize)
{
    auto *b = new QPushButton(this);
    if (fixedSize.isValid())
        b->setFixedSize(fixedSize);
    connect(b, &QPushButton::clicked, this, &QWidget::close);
    return b;
}

QHBoxLayout *TSecondaryForm::buttonRow(const QList<QPushButton *> &buttons, const QSize &fixedSize)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton *b : buttons) {
        if (fixedSize.isValid())
            b->setFixedSize(fixedSize);
        row->addWidget(b);
    }
    return row;
}
