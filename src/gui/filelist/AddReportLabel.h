#pragma once

// The status bar's account of the last run of adding files: one line, with the files
// that were passed over, and why, in its tooltip.

#include <QLabel>

class TAddReportLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TAddReportLabel(QWidget *parent = nullptr);

    void showReport(const QString &message, const QString &details);
};
