/*
 * Main window holding public application and job parameters and, privately, the program folder.
 */
#pragma once

#include "app/Types.h"

#include <QMainWindow>

class TFormMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFormMain(const QString &appDir, QWidget *parent = nullptr);

    TAppParams AppParams;
    TEncodingParams JobParams;

private:
    QString m_appDir;
};
