// Switching the interface language while the program runs.

#include "gui/mainwindow/MainWindow.h"

#include "gui/controls/SecondaryForm.h"
#include "gui/conversion/FormErrors.h"
#include "gui/conversion/FormProgress.h"
#include "gui/windows/FormAbout.h"
#include "gui/windows/FormCheckUpdate.h"
#include "gui/windows/FormCmdLine.h"
#include "gui/windows/FormFileInfo.h"
#include "gui/windows/FormListFileEdit.h"
#include "gui/windows/FormOptions.h"
#include "gui/windows/FormToolsInfo.h"

#include <QFileInfo>

void TFormMain::SwitchLanguage(int index)
{
    const TLangIniListItem *item = LangIniList.GetItem(index);
    if (!item)
        return;
    AppParams.LanguageIni = QFileInfo(item->FileName).fileName();
    // A file deleted since the start leaves English.
    applyLanguageFile(item->FileName);
}

void TFormMain::applyLanguageFile(const QString &fileName)
{
    // English first: keys the file lacks show English, not the previous language.
    Strings.SetEN();
    Strings.LoadFromFile(fileName);

    if (FormOptions)
        FormOptions->SetLang();
    SetLang();
    CalcFooter();
    for (TSecondaryForm *f : std::initializer_list<TSecondaryForm *>{
             FormProgress, FormAbout,
             FormErrors, FormFileInfo,
             FormCmdLine, FormListFileEdit,
             FormToolsInfo, FormCheckUpdate})
        if (f)
            f->SetLang();
}
