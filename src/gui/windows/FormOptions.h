#pragma once

// The options window: the interface language, the visual style, the file list's look
// and behaviour, the depth of file analysis, chapter splitting, folder recursion, and a
// desktop launcher. Every change takes effect at once; there is no OK or Cancel.

#include "gui/controls/SecondaryForm.h"

#include "core/base/AppParams.h"
#include "core/platform/DesktopShortcut.h"
#include "core/settings/SettingsFile.h"

#include <QSize>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class TLangIniList;

struct TOwnModuleStrings;

// What "Create shortcut on the Desktop" tells in the status bar: the file written or
// found, or why there is none.
QString ShortcutResultMessage(const TOwnModuleStrings &t, TShortcutResult result, const QString &desktopDir,
                              const QString &fileName);

// What the window reads and changes outside its own record of options.
struct TOptionsHooks {
    // The file list's look in force, and a new look applied to the list at once.
    std::function<TMainSettings()> listLook;
    std::function<void(const TMainSettings &)> applyListLook;
    // Switches to the language list's item at index.
    std::function<void(int index)> switchLanguage;
    // "Create shortcut on the Desktop".
    std::function<void()> createShortcut;
};

class TFormOptions : public TSecondaryForm
{
    Q_OBJECT
public:
    // behaviour: the list's options the window changes; look: the language and style in
    // force. Either may be null (no such controls are tied).
    TFormOptions(QWidget *owner, const TAppStrings &strings, TListBehaviour *behaviour = nullptr,
                 const TLookParams *look = nullptr, const TLangIniList *languages = nullptr);
    void SetLang() override;
    void SetStyleColors(const QString &styleName, const TColorSet &set) override;

    void setHooks(TOptionsHooks hooks);
    // The style box: filled from names() ("Windows" alone without handlers), showing
    // active(), and calling apply(name) when the user picks another.
    void setStyleChoices(std::function<QStringList()> names, std::function<QString()> active,
                         std::function<void(const QString &)> apply);

    // The controls from the values in force (runs at every activation).
    void InitControls();
    void InitCbLanguage();
    void InitCbVisualStyles();

    QComboBox *cbLanguage;
    QComboBox *cbVisualStyle;
    QFontComboBox *cbFontName;
    QSpinBox *spedFontSize;
    QSpinBox *spedRowHeight;
    QCheckBox *chGridLines;
    QCheckBox *chFooter;
    QCheckBox *chRowIndicator;
    QCheckBox *chAllowRowMoving;
    QCheckBox *chAllowColumnMoving;
    QCheckBox *chIconClickOpen;
    QComboBox *cbFileAnalysis;
    QCheckBox *chSplitChapters;
    QCheckBox *chRecurseSubdirs;
    QPushButton *btnCreateShortcutOnDesktop;
    QPushButton *btnClose;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    static constexpr QSize DesignedSize{540, 520};
    void fitSize();
    void changeListLook(const std::function<void(TMainSettings &)> &change);
    void setFileAnalysisItems();

    TListBehaviour *m_behaviour;
    const TLookParams *m_look;
    const TLangIniList *m_languages;
    TOptionsHooks m_hooks;
    std::function<QStringList()> m_styleNames;
    std::function<QString()> m_activeStyle;
    std::function<void(const QString &)> m_applyStyle;
    bool m_updating = false;

    QWidget *m_body;
    QScrollArea *m_scroll;
    QGroupBox *gbLanguage;
    QGroupBox *pnFileList;
    QLabel *lblVisualStyle;
    QLabel *lblFontName;
    QLabel *lblFontSize;
    QLabel *lblRowHeight;
    QLabel *lblFileAnalysis;
};
