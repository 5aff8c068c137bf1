/*
 * Builds the options window and ties each control to what it changes at once: the file-list look
 * goes through the hooks (read the settings in force, change one field, apply them), the behaviour
 * boxes write into the TListBehaviour record, and the language and style boxes call their
 * handlers. InitControls, InitCbLanguage and InitCbVisualStyles copy the values in force into the
 * controls while m_updating is raised, so the handlers ignore the signals that copying sends.
 * SetLang sets the texts and calls fitSize, which sizes the window to its content but never below
 * DesignedSize. InitControls runs again on every show, every activation and every setHooks.
 */
#include "gui/windows/FormOptions.h"

#include "core/i18n/AppStrings.h"
#include "core/i18n/LangIniList.h"
#include "gui/appearance/VisualStyles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

// Raises a flag for a scope; lowered again whatever happens inside.
class FlagRaiser
{
public:
    // The old value is saved and restored, not reset to false, so a raiser nested inside another
    // leaves the outer scope's flag up.
    explicit FlagRaiser(bool &flag) : m_flag(flag), m_was(std::exchange(flag, true)) {}
    ~FlagRaiser() { m_flag = m_was; }

private:
    bool &m_flag;
    bool m_was;
};

// The box's order is Full, Quick, None (see setFileAnalysisItems), so faFull gives 0, faQuick 1
// and faNone 2; a value outside the three cases also gives 0.
int fileAnalysisToIndex(TFileAnalysis fa)
{
    switch (fa) {
    case faNone:
        return 2;
    case faQuick:
        return 1;
    case faFull:
        break;
    }
    return 0;
}

// The inverse of fileAnalysisToIndex; any index other than 1 or 2 gives faFull.
TFileAnalysis fileAnalysisFromIndex(int index)
{
    return index == 2 ? faNone : index == 1 ? faQuick : faFull;
}

} // namespace

QString ShortcutResultMessage(const TOwnModuleStrings &t, TShortcutResult result, const QString &desktopDir,
                              const QString &fileName)
{
    // The full path is built once, with native separators, and used by every case that names the
    // file.
    const QString file = QDir::toNativeSeparators(QDir(desktopDir).filePath(fileName));
    switch (result) {
    case TShortcutResult::Created:
        return FormatMsg(t.stShortcutCreated, file);
    case TShortcutResult::AlreadyThere:
        return FormatMsg(t.stShortcutExists, file);
    // Only the missing desktop folder is named, not the file.
    case TShortcutResult::NoFolder:
        return FormatMsg(t.stShortcutNoDesktop, QDir::toNativeSeparators(desktopDir));
    case TShortcutResult::Failed:
        break;
    }
    // Failed, and any result outside the four cases, ends here; with no desktop folder known, only
    // the bare file name is shown.
    return FormatMsg(t.stShortcutFailed, desktopDir.isEmpty() ? fileName : file);
}

TFormOptions::TFormOptions(QWidget *owner, const TAppStrings &strings, TListBehaviour *behaviour,
                           const TLookParams *look, const TLangIniList *languages)
    : TSecondaryForm(owner, strings, DesignedSize, DesignedSize), m_behaviour(behaviour), m_look(look),
      m_languages(languages)
{
    setObjectName(QStringLiteral("FormOptions"));
    setMaximumSize(DesignedSize); // a fixed-size window, as large as its texts need (fitSize)

    gbLanguage = new QGroupBox(this);
    cbLanguage = new QComboBox(gbLanguage);
    cbLanguage->setObjectName(QStringLiteral("cbLanguage"));
    cbLanguage->addItem(QStringLiteral("English"));
    auto *langLayout = new QVBoxLayout(gbLanguage);
    langLayout->addWidget(cbLanguage);

    lblVisualStyle = new QLabel(this);
    cbVisualStyle = new QComboBox(this);
    cbVisualStyle->setObjectName(QStringLiteral("cbVisualStyle"));
    lblVisualStyle->setBuddy(cbVisualStyle);

    pnFileList = new QGroupBox(this);
    pnFileList->setObjectName(QStringLiteral("pnFileList"));
    lblFontName = new QLabel(pnFileList);
    cbFontName = new QFontComboBox(pnFileList);
    cbFontName->setObjectName(QStringLiteral("cbFontName"));
    lblFontSize = new QLabel(pnFileList);
    spedFontSize = new QSpinBox(pnFileList);
    spedFontSize->setObjectName(QStringLiteral("spedFontSize"));
    // The range comes from the settings' own limits, so the spin box can only report a font size
    // the settings accept; the same holds for the row height below.
    spedFontSize->setRange(TMainSettings::MinListFontSize, TMainSettings::MaxListFontSize);
    lblRowHeight = new QLabel(pnFileList);
    spedRowHeight = new QSpinBox(pnFileList);
    spedRowHeight->setObjectName(QStringLiteral("spedRowHeight"));
    spedRowHeight->setRange(TMainSettings::MinRowHeight, TMainSettings::MaxRowHeight);
    lblFontName->setBuddy(cbFontName);
    lblFontSize->setBuddy(spedFontSize);
    lblRowHeight->setBuddy(spedRowHeight);
    // Each check box is made with its parent and an object name, to be found by name.
    const auto check = [](QWidget *parent, const char *name) {
        auto *c = new QCheckBox(parent);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    chGridLines = check(pnFileList, "chGridLines");
    chFooter = check(pnFileList, "chFooter");
    chRowIndicator = check(pnFileList, "chRowIndicator");
    chAllowRowMoving = check(pnFileList, "chAllowRowMoving");
    chAllowColumnMoving = check(pnFileList, "chAllowColumnMoving");
    chIconClickOpen = check(pnFileList, "chIconClickOpen");
    auto *listForm = new QFormLayout;
    listForm->addRow(lblFontName, cbFontName);
    listForm->addRow(lblFontSize, spedFontSize);
    listForm->addRow(lblRowHeight, spedRowHeight);
    auto *listLayout = new QVBoxLayout(pnFileList);
    listLayout->addLayout(listForm);
    for (QCheckBox *c : {chGridLines, chFooter, chRowIndicator, chAllowRowMoving, chAllowColumnMoving, chIconClickOpen})
        listLayout->addWidget(c);
    listLayout->addStretch(1); // the boxes stay under the fonts when the window is taller

    lblFileAnalysis = new QLabel(this);
    cbFileAnalysis = new QComboBox(this);
    cbFileAnalysis->setObjectName(QStringLiteral("cbFileAnalysis"));
    lblFileAnalysis->setBuddy(cbFileAnalysis);
    // Three empty items exist from the start so that InitControls can set an index before any text
    // is set; setFileAnalysisItems gives them their texts in the same order.
    for (int i = 0; i < 3; ++i)
        cbFileAnalysis->addItem(QString());
    chSplitChapters = check(this, "chSplitChapters");
    chRecurseSubdirs = check(this, "chRecurseSubdirs");

    btnCreateShortcutOnDesktop = new QPushButton(this);
    btnCreateShortcutOnDesktop->setObjectName(QStringLiteral("btnCreateShortcutOnDesktop"));
    btnClose = makeCloseButton();
    btnClose->setObjectName(QStringLiteral("btnClose"));

    // The key that opens the window closes it too.
    auto *actClose = new QAction(this);
    actClose->setObjectName(QStringLiteral("actClose"));
    actClose->setShortcut(QKeySequence(Qt::Key_F12));
    connect(actClose, &QAction::triggered, this, &QWidget::close);
    addAction(actClose);

    auto *top = new QFormLayout;
    top->addRow(lblVisualStyle, cbVisualStyle);
    auto *analysis = new QFormLayout;
    analysis->addRow(lblFileAnalysis, cbFileAnalysis);
    auto *right = new QVBoxLayout;
    right->addWidget(gbLanguage);
    right->addLayout(top);
    right->addLayout(analysis);
    right->addWidget(chSplitChapters);
    right->addWidget(chRecurseSubdirs);
    right->addStretch(1);
    right->addWidget(btnCreateShortcutOnDesktop);
    m_body = new QWidget;
    auto *body = new QHBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(pnFileList, 1);
    body->addLayout(right, 1);
    // m_scroll is the widget fitSize measures.
    m_scroll = scrollable(m_body);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_scroll, 1);
    layout->addLayout(buttonRow({btnClose}));

    // The change handlers: each acts at once, and not while the window fills its controls.
    connect(cbLanguage, &QComboBox::activated, this, [this](int index) {
        // An index the language list has no item for is ignored, as is any pick while there is no
        // list or no handler.
        if (m_updating || !m_languages || !m_languages->GetItem(index) || !m_hooks.switchLanguage)
            return;
        m_hooks.switchLanguage(index);
    });
    connect(cbVisualStyle, &QComboBox::activated, this, [this](int index) {
        // An index below 0 means no item and is ignored.
        if (m_updating || index < 0 || !m_applyStyle)
            return;
        m_applyStyle(cbVisualStyle->itemText(index));
    });
    connect(cbFontName, &QFontComboBox::currentFontChanged, this, [this](const QFont &f) {
        // changeListLook does the m_updating check, so this handler and the next ones need none of
        // their own.
        changeListLook([&](TMainSettings &s) { s.ListFontName = f.family(); });
    });
    connect(spedFontSize, &QSpinBox::valueChanged, this,
            [this](int v) { changeListLook([&](TMainSettings &s) { s.ListFontSize = v; }); });
    connect(spedRowHeight, &QSpinBox::valueChanged, this,
            [this](int v) { changeListLook([&](TMainSettings &s) { s.RowHeight = v; }); });
    // field is a pointer to one bool member of the settings, so this single lambda connects the
    // five look boxes; it is captured by value because the inner lambda outlives this call.
    const auto lookCheck = [this](QCheckBox *c, bool TMainSettings::*field) {
        connect(c, &QCheckBox::toggled, this,
                [this, field](bool on) { changeListLook([&](TMainSettings &s) { s.*field = on; }); });
    };
    lookCheck(chGridLines, &TMainSettings::GridLines);
    lookCheck(chFooter, &TMainSettings::GridFooter);
    lookCheck(chRowIndicator, &TMainSettings::RowIndicator);
    lookCheck(chAllowRowMoving, &TMainSettings::AllowRowMoving);
    lookCheck(chAllowColumnMoving, &TMainSettings::AllowColumnMoving);
    // This box belongs to the behaviour record, not to the list's look, so it writes m_behaviour
    // directly.
    connect(chIconClickOpen, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_updating && m_behaviour)
            m_behaviour->OpenFileAfterIconClick = on;
    });
    // currentIndexChanged also fires when InitControls sets the index, which is why m_updating is
    // checked; index is -1 when no item is current.
    connect(cbFileAnalysis, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_updating && m_behaviour && index >= 0)
            m_behaviour->FileAnalysis = fileAnalysisFromIndex(index);
    });
    connect(chSplitChapters, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_updating && m_behaviour)
            m_behaviour->SplitChapters = on;
    });
    // Copying the value back while the controls are filled changes nothing, so this one
    // needs no guard.
    connect(chRecurseSubdirs, &QCheckBox::toggled, this, [this](bool on) {
        if (m_behaviour)
            m_behaviour->RecurseSubdirectories = on;
    });
    connect(btnCreateShortcutOnDesktop, &QPushButton::clicked, this, [this] {
        if (m_hooks.createShortcut)
            m_hooks.createShortcut();
    });

    // At this point there are neither hooks nor style handlers yet, so the style box shows
    // "Windows" alone and InitControls fills only the behaviour controls; setHooks and
    // setStyleChoices fill the rest later.
    SetLang();
    InitCbLanguage();
    InitCbVisualStyles();
    InitControls();
}

void TFormOptions::SetLang()
{
    // setFileAnalysisItems sets the box's index, and the flag keeps that from being written back
    // into the behaviour record.
    const FlagRaiser updating(m_updating);
    const TOptionsModuleStrings &t = strings().Options;
    setWindowTitle(t.Caption);
    gbLanguage->setTitle(t.gbLanguage);
    lblVisualStyle->setText(t.lblVisualStyle);
    pnFileList->setTitle(t.pnFileList);
    lblFontName->setText(t.lblFileListFontName);
    lblFontSize->setText(t.lblFileListFontSize);
    lblRowHeight->setText(t.lblFileListRowHeight);
    chGridLines->setText(t.chFileListGridLines);
    chFooter->setText(t.chFileListFooter);
    chRowIndicator->setText(t.chFileListRowIndicator);
    chAllowRowMoving->setText(t.chFileListAllowRowMoving);
    chAllowColumnMoving->setText(t.chFileListAllowColumnMoving);
    chIconClickOpen->setText(t.chFileListIconClickOpen);
    lblFileAnalysis->setText(t.lblFileAnalysis);
    setFileAnalysisItems();
    chSplitChapters->setText(FormatMsg(t.chSplitChapters));
    // CR LF line ends in the text become LF before it is shown.
    chRecurseSubdirs->setText(FormatMsg(t.chRecurseSubdirs).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    btnCreateShortcutOnDesktop->setText(t.btnCreateShortcutOnDesktop);
    btnClose->setText(strings().Main.Close);
    // Another language's texts may need more room, so the size is worked out again.
    fitSize();
}

void TFormOptions::SetStyleColors(const QString &styleName, const TColorSet &set)
{
    // The base class colours the whole window first; only the file-list panel is changed
    // afterwards.
    TSecondaryForm::SetStyleColors(styleName, set);
    // The "File list" panel takes the header-panel colours of the style's family; the
    // Windows colours are the desktop's own.
    if (ColorSetIndex(styleName) == WindowsColorSetIndex) {
        // A default palette and no fill make the panel look like the rest of the window again.
        pnFileList->setPalette(QPalette());
        pnFileList->setAutoFillBackground(false);
    } else {
        QPalette p = pnFileList->palette();
        const QColor back = ToQColor(set[csHeaderPanelBackground]);
        p.setColor(QPalette::Window, back);
        p.setColor(QPalette::Mid, ToQColor(set[csHeaderPanelBorder]));
        // The text colour starts from the application's window text colour and goes through
        // ReadableTextColor with the header background; the result is set for both text roles.
        const TColor text = ReadableTextColor(FromQColor(QApplication::palette().color(QPalette::WindowText)),
                                              set[csHeaderPanelBackground], set[csHeaderPanelBackground]);
        p.setColor(QPalette::WindowText, ToQColor(text));
        p.setColor(QPalette::Text, ToQColor(text));
        pnFileList->setPalette(p);
        // Without automatic fill the panel's Window colour would not be painted.
        pnFileList->setAutoFillBackground(true);
    }
}

void TFormOptions::fitSize()
{
    // The designed size, or more where the texts of a language need it; the screen
    // may still make it smaller, and then the content scrolls.
    const QSize need = sizeForContent(m_scroll).expandedTo(DesignedSize);
    // Example: content of 600x480 gives need 600x520, a minimum of 540x520 and a maximum of
    // 600x520; content of 500x400 gives 540x520 for all three, a fixed window.
    setMinimumSize(DesignedSize.boundedTo(need));
    setMaximumSize(need);
    resize(need);
    // A hidden window has no final screen yet; showEvent calls fitSize again.
    if (isVisible() && screen())
        fitToScreen(screen()->availableGeometry());
}

void TFormOptions::changeEvent(QEvent *event)
{
    // The values may have changed elsewhere (settings loaded, the list's own menus).
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        InitControls();
    // Another style draws larger or smaller: the window follows.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        QTimer::singleShot(0, this, &TFormOptions::fitSize);
    TSecondaryForm::changeEvent(event);
}

void TFormOptions::setFileAnalysisItems()
{
    const TOptionsModuleStrings &t = strings().Options;
    const QStringList items = {t.FileAnalysis_Full, t.FileAnalysis_Quick, t.FileAnalysis_None};
    // The index is read before the texts change and set back afterwards, so the chosen depth
    // stays.
    const int index = cbFileAnalysis->currentIndex();
    for (int i = 0; i < items.size(); ++i)
        cbFileAnalysis->setItemText(i, items.at(i));
    cbFileAnalysis->setCurrentIndex(index);
}

void TFormOptions::setHooks(TOptionsHooks hooks)
{
    m_hooks = std::move(hooks);
    // The list-look controls take their values from the new listLook hook.
    InitControls();
}

void TFormOptions::setStyleChoices(std::function<QStringList()> names, std::function<QString()> active,
                                   std::function<void(const QString &)> apply)
{
    m_styleNames = std::move(names);
    m_activeStyle = std::move(active);
    m_applyStyle = std::move(apply);
    // The box is filled again with the new handlers.
    InitCbVisualStyles();
}

void TFormOptions::InitCbLanguage()
{
    // Without language files the box keeps its single "English".
    if (!m_languages || m_languages->Count() == 0)
        return;
    const FlagRaiser updating(m_updating);
    cbLanguage->clear();
    for (int i = 0; i < m_languages->Count(); ++i) {
        const TLangIniListItem *item = m_languages->GetItem(i);
        // Items are added in list order, so an item's index in the box is the list index passed to
        // switchLanguage.
        cbLanguage->addItem(item->LangName_InEnglish + QStringLiteral(" - ") + item->LangName_Native);
    }
    // A negative result (the file in force is not in the list) and a missing look record both
    // choose the first item.
    const int index = m_look ? std::max(0, m_languages->IndexOfShortFileName(m_look->LanguageIni)) : 0;
    if (index < cbLanguage->count())
        cbLanguage->setCurrentIndex(index);
}

void TFormOptions::InitCbVisualStyles()
{
    const FlagRaiser updating(m_updating);
    cbVisualStyle->clear();
    // Filling an empty combo box makes its first item current, so when no name matches the active
    // style, the first name stays shown.
    const QStringList names = m_styleNames ? m_styleNames() : QStringList{QStringLiteral("Windows")};
    cbVisualStyle->addItems(names);
    const QString active = m_activeStyle ? m_activeStyle() : (m_look ? m_look->StyleName : QString());
    // Names are compared ignoring case; the first match wins.
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(active, Qt::CaseInsensitive) == 0) {
            cbVisualStyle->setCurrentIndex(i);
            break;
        }
}

void TFormOptions::InitControls()
{
    // While the flag is up, the values written here are not sent back to applyListLook or the
    // behaviour record.
    const FlagRaiser updating(m_updating);
    // Without a listLook hook, the look controls keep what they show.
    if (m_hooks.listLook) {
        const TMainSettings s = m_hooks.listLook();
        cbFontName->setCurrentFont(QFont(s.ListFontName));
        spedFontSize->setValue(s.ListFontSize);
        spedRowHeight->setValue(s.RowHeight);
        chAllowRowMoving->setChecked(s.AllowRowMoving);
        chAllowColumnMoving->setChecked(s.AllowColumnMoving);
        chGridLines->setChecked(s.GridLines);
        chFooter->setChecked(s.GridFooter);
        chRowIndicator->setChecked(s.RowIndicator);
    }
    if (m_behaviour) {
        chIconClickOpen->setChecked(m_behaviour->OpenFileAfterIconClick);
        cbFileAnalysis->setCurrentIndex(fileAnalysisToIndex(m_behaviour->FileAnalysis));
        chSplitChapters->setChecked(m_behaviour->SplitChapters);
        chRecurseSubdirs->setChecked(m_behaviour->RecurseSubdirectories);
    }
}

void TFormOptions::changeListLook(const std::function<void(TMainSettings &)> &change)
{
    // Both hooks are needed: the current settings are read, and the new ones are applied.
    if (m_updating || !m_hooks.listLook || !m_hooks.applyListLook)
        return;
    // Only one field changes; the rest come from the settings in force, so values changed
    // elsewhere, for example from the list's own menus, are not overwritten.
    TMainSettings s = m_hooks.listLook();
    change(s);
    m_hooks.applyListLook(s);
}

void TFormOptions::showEvent(QShowEvent *event)
{
    // The controls are filled before the size is worked out.
    InitControls();
    // The style in force decides how large the texts are drawn.
    ensurePolished();
    fitSize();
    TSecondaryForm::showEvent(event);
}


