#pragma once

// A label that renders a small piece of HTML (bold words, line breaks) and wraps.

#include <QLabel>

class THtmlLabel : public QLabel
{
    Q_OBJECT
public:
    explicit THtmlLabel(const QString &html = QString(), QWidget *parent = nullptr);
    void setHtml(const QString &html);
    QString html() const { return text(); }
    // Wrapped text is as tall as its width needs, never a tall narrow column.
    QSize minimumSizeHint() const override;
};
