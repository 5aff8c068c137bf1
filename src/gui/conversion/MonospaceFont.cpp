/*
 * Uses the configured family when the system has it (matched case-insensitively), at 9 points
 * unless a positive size is set; otherwise the system's fixed font is used.
 */
#include "gui/conversion/MonospaceFont.h"

#include "core/base/AppParams.h"

#include <QFontDatabase>

QFont MonospaceFont(const TFontParams &params)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (!params.Name.isEmpty() && QFontDatabase::families().contains(params.Name, Qt::CaseInsensitive))
        font = QFont(params.Name, params.Size > 0 ? params.Size : 9);
    else if (params.Size > 0)
        font.setPointSize(params.Size);
    return font;
}
