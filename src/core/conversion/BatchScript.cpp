#include "core/conversion/BatchScript.h"

#include <QFile>
#include <QSaveFile>

bool TBatchScript::isWindowsBatchName(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".bat"), Qt::CaseInsensitive);
}

QString TBatchScript::shellQuote(const QString &text)
{
    QString s = text;
    s.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

QString TBatchScript::fileBanner(int fileNo)
{
    const QString slashes(33, QLatin1Char('/'));
    return slashes + QStringLiteral(" file ") + QString::number(fileNo) + QLatin1Char(' ') + slashes;
}

void TBatchScript::addFileComment(int fileNo)
{
    Block b;
    b.isComment = true;
    b.fileNo = fileNo;
    m_blocks << b;
}

void TBatchScript::addCommand(const QString &paramsOnePass, const QStringList &args)
{
    Block b;
    b.text = paramsOnePass;
    b.args = args;
    m_blocks << b;
}

int TBatchScript::commandCount() const
{
    int n = 0;
    for (const Block &b : m_blocks)
        n += b.isComment ? 0 : 1;
    return n;
}

QByteArray TBatchScript::windowsText() const
{
    QStringList lines{QStringLiteral("@echo off"), QStringLiteral("chcp 65001"), QStringLiteral("rem UTF-8 encoding"),
                      QString(), QStringLiteral("set ffmpeg=\"") + m_ffmpeg + QLatin1Char('"')};
    for (const Block &b : m_blocks) {
        if (b.isComment)
            lines << QString() << QStringLiteral("rem ") + fileBanner(b.fileNo);
        else
            lines << QStringLiteral("%ffmpeg% ") + b.text;
    }
    lines << QString() << QStringLiteral("pause");
    QString all;
    for (const QString &l : lines)
        all += l + QStringLiteral("\r\n");
    return all.toUtf8();
}

QByteArray TBatchScript::shText() const
{
    // Each command stands alone on its line: run as a script it uses the FFmpeg set
    // here; fed to GNU parallel (even on other machines) it falls back to the ffmpeg
    // on PATH. Standard input stays with the shell, not with FFmpeg.
    QStringList lines{QStringLiteral("#!/bin/sh"),
                      QStringLiteral("# Wavelore batch: one FFmpeg command per line; a failed command does not stop the rest."),
                      QString(), QStringLiteral("ffmpeg=") + shellQuote(m_ffmpeg)};
    for (const Block &b : m_blocks) {
        if (b.isComment) {
            lines << QString() << QStringLiteral("# ") + fileBanner(b.fileNo);
        } else {
            QStringList quoted;
            for (const QString &a : b.args)
                quoted << shellQuote(a);
            lines << QStringLiteral("\"${ffmpeg:-ffmpeg}\" ") + quoted.join(QLatin1Char(' '))
                         + QStringLiteral(" </dev/null");
        }
    }
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

bool TBatchScript::write(const QString &fileName, QString *error) const
{
    const bool windows = isWindowsBatchName(fileName);
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(windows ? windowsText() : shText()) < 0) {
        if (error)
            *error = f.errorString();
        return false;
    }
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    if (!windows
        && !QFile::setPermissions(fileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                | QFileDevice::ReadOther | QFileDevice::ExeOther)) {
        if (error)
            *error = QStringLiteral("Cannot make the script executable");
        return false;
    }
    return true;
}
