/*
 * Builds the Output section: the folder mode and folder, name prefix, suffix and pattern, the
 * choice for an existing output, several options and what happens to the originals. Each user edit
 * goes through commit into the shared OutputSettings record and emits outputChanged. refresh
 * copies the record back into the controls. It runs under the binder's updating flag, so those
 * program-set values are not written back. The trash flag is a separate bool and is written
 * directly. Every caption comes from one callback handed to the binder, which also re-marks the
 * pattern and redraws the folder box.
 */
#include "gui/encoding/OutputSection.h"

#include "gui/encoding/PanelBinder.h"
#include "core/encoding/NamePattern.h"
#include "core/encoding/OutputNaming.h"
#include "core/i18n/AppStrings.h"
#include "gui/controls/DesktopOpen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QAction>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>

// Reads one suggestion per line from a UTF-8 file, dropping CR endings, empty lines and lines
// starting with "//". *exists tells whether the file could be opened, and an empty name counts as
// not. For example, "a\r\n// note\n\nb" gives {"a", "b"}. A file that opens but is empty gives an
// empty list with *exists true.
QStringList ReadNameSuggestions(const QString &fileName, bool *exists)
{
    QStringList out;
    QFile f(fileName);
    const bool ok = !fileName.isEmpty() && f.open(QIODevice::ReadOnly);
    if (exists)
        *exists = ok;
    if (!ok)
        return out;
    QString text = QString::fromUtf8(f.readAll());
    // A leading byte-order mark survives the UTF-8 decoding and would otherwise stick to the first
    // suggestion.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1String("//")))
            continue;
        out << line;
    }
    return out;
}

namespace {

// NoInsert keeps typed text out of the item list, so the value lives only in the edit text. The
// size policy lets the box shrink to about eight characters instead of its longest item.
QComboBox *editableCombo(const char *name)
{
    auto *c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(8);
    return c;
}

// A click on a check box's wrapped caption toggles the box, as its own text would.
class CaptionClicks : public QObject
{
public:
    // The filter is parented to the caption and so goes with it. The box is only pointed at, not
    // owned.
    CaptionClicks(QLabel *caption, QCheckBox *box) : QObject(caption), m_box(box) { caption->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only a release inside the caption toggles the box, so pressing and dragging off does
        // nothing; a disabled box ignores the click. Returning true keeps the label from handling
        // the event.
        if (event->type() == QEvent::MouseButtonRelease && m_box->isEnabled()
            && static_cast<QWidget *>(watched)->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
            m_box->toggle();
            m_box->setFocus(Qt::MouseFocusReason);
            return true;
        }
        return false;
    }

private:
    QCheckBox *m_box;
};

// A fixed list that takes the column's width rather than its longest item's.
QComboBox *narrowList(const char *name, int items)
{
    auto *c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(10);
    for (int i = 0; i < items; ++i)
        c->addItem(QString());
    return c;
}

// Clearing would wipe the edit text and emit text changes, so signals are blocked and the old text
// is put back. Replacing the list then leaves the record untouched.
void setItemsKeepText(QComboBox *c, const QStringList &items)
{
    const QString text = c->currentText();
    const QSignalBlocker block(c);
    c->clear();
    c->addItems(items);
    c->setEditText(text);
}

} // namespace

TOutputSection::TOutputSection(TPanelBinder *binder, OutputSettings *output, bool *trashOriginals, QWidget *parent)
    : QWidget(parent), m_b(binder), m_out(output), m_trashOriginals(trashOriginals)
{
    setObjectName(QStringLiteral("OutputSection"));
    auto *g = new QGridLayout(this);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(5);

    // The combo box's index is OutDirMode itself: five items, captioned later by the text
    // callback, with index 4 the custom folder.
    cbOutDirMode = new QComboBox;
    cbOutDirMode->setObjectName(QStringLiteral("cbOutDirMode"));
    cbOutDirMode->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbOutDirMode->setMinimumContentsLength(12);
    for (int i = 0; i < 5; ++i)
        cbOutDirMode->addItem(QString());
    g->addWidget(cbOutDirMode, 0, 0, 1, 4);

    cbOutDir = editableCombo("cbOutDir");
    btnBrowseOutDir = new QToolButton;
    btnBrowseOutDir->setObjectName(QStringLiteral("btnBrowseOutDir"));
    btnBrowseOutDir->setText(QStringLiteral("..."));
    btnBrowseOutDir->setFixedWidth(26);
    btnExploreOutDir = new QToolButton;
    btnExploreOutDir->setObjectName(QStringLiteral("btnExploreOutDir"));
    btnExploreOutDir->setIcon(QIcon::fromTheme(QStringLiteral("folder-open")));
    btnEditOutputDirList = new QToolButton;
    btnEditOutputDirList->setObjectName(QStringLiteral("btnEditOutputDirList"));
    btnEditOutputDirList->setIcon(QIcon::fromTheme(QStringLiteral("view-list-text"),
                                                   QIcon::fromTheme(QStringLiteral("document-edit"))));
    // Without a theme icon the buttons show a word instead (set with the language).
    const bool exploreAsText = btnExploreOutDir->icon().isNull();
    const bool listAsText = btnEditOutputDirList->icon().isNull();
    g->addWidget(cbOutDir, 1, 0);
    g->addWidget(btnBrowseOutDir, 1, 1);
    g->addWidget(btnExploreOutDir, 1, 2);
    g->addWidget(btnEditOutputDirList, 1, 3);

    auto *lblPrefix = new QLabel;
    cbOutputFilePrefix = editableCombo("cbOutputFilePrefix");
    auto *lblSuffix = new QLabel;
    cbOutputFileSuffix = editableCombo("cbOutputFileSuffix");
    auto *names = new QGridLayout;
    names->setContentsMargins(0, 0, 0, 0);
    names->setHorizontalSpacing(6);
    names->addWidget(lblPrefix, 0, 0);
    names->addWidget(lblSuffix, 0, 1);
    names->addWidget(cbOutputFilePrefix, 1, 0);
    names->addWidget(cbOutputFileSuffix, 1, 1);
    g->addLayout(names, 2, 0, 1, 4);

    // The pattern is long: its caption goes above it, across the section.
    auto *lblPattern = new QLabel;
    cbNamePattern = editableCombo("cbNamePattern");
    // The suggestions fill the drop-down, but the edit text starts empty; refresh later puts in
    // the record's pattern.
    cbNamePattern->addItems(TNamePattern::suggestions());
    cbNamePattern->setEditText(QString());
    lblPattern->setBuddy(cbNamePattern);
    auto *pattern = new QVBoxLayout;
    pattern->setContentsMargins(0, 0, 0, 0);
    pattern->setSpacing(2);
    pattern->addWidget(lblPattern);
    pattern->addWidget(cbNamePattern);
    g->addLayout(pattern, 3, 0, 1, 4);

    // The choice goes under its caption when both do not fit side by side.
    auto *lblExists = new QLabel;
    cbOutputExists = new QComboBox;
    cbOutputExists->setObjectName(QStringLiteral("cbOutputExists"));
    cbOutputExists->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // One item per TOverwriteParams value from opRename to opUpdate, so an index converts straight
    // to the enum in the handler below.
    for (int i = opRename; i <= opUpdate; ++i)
        cbOutputExists->addItem(QString());
    auto *exists = new QFormLayout;
    exists->setContentsMargins(0, 0, 0, 0);
    exists->setRowWrapPolicy(QFormLayout::WrapLongRows);
    exists->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    exists->setVerticalSpacing(2);
    exists->addRow(lblExists, cbOutputExists);
    g->addLayout(exists, 4, 0, 1, 4);

    const auto checkBox = [](const char *name) {
        auto *ch = new QCheckBox;
        ch->setObjectName(QString::fromLatin1(name));
        return ch;
    };
    chKeepFileDates = checkBox("chKeepFileDates");
    chKeepTree = checkBox("chKeepTree");
    chKeepCover = checkBox("chKeepCover");
    chCopySameFormat = checkBox("chCopySameFormat");
    g->addWidget(chKeepFileDates, 5, 0, 1, 4);
    g->addWidget(chKeepTree, 6, 0, 1, 4);
    g->addWidget(chKeepCover, 7, 0, 1, 4);
    // Its text is long in every language: the caption beside the box wraps.
    auto *lblCopySameFormat = new QLabel;
    lblCopySameFormat->setObjectName(QStringLiteral("lblCopySameFormat"));
    lblCopySameFormat->setWordWrap(true);
    // Clicking the wrapped caption toggles the box, because the box itself has no text.
    new CaptionClicks(lblCopySameFormat, chCopySameFormat);
    auto *copySame = new QHBoxLayout;
    copySame->setContentsMargins(0, 0, 0, 0);
    // The style's own box-to-text spacing makes the box and the separate label look like one check
    // box.
    copySame->setSpacing(chCopySameFormat->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing));
    copySame->addWidget(chCopySameFormat, 0, Qt::AlignTop);
    copySame->addWidget(lblCopySameFormat, 1);
    g->addLayout(copySame, 8, 0, 1, 4);

    auto *lblOriginals = new QLabel;
    lblOriginals->setWordWrap(true);
    // Item 0 keeps the originals and item 1 trashes them, matching the handler's i == 1 test.
    cbOriginals = narrowList("cbOriginals", 2);
    lblOriginals->setBuddy(cbOriginals);
    auto *originals = new QVBoxLayout;
    originals->setContentsMargins(0, 0, 0, 0);
    originals->setSpacing(2);
    originals->addWidget(lblOriginals);
    originals->addWidget(cbOriginals);
    g->addLayout(originals, 9, 0, 1, 4);

    // Sets every caption and tooltip for a language. The button words are written only when the
    // theme gave no icon. Re-marking the pattern and redrawing the folder box at the end applies
    // the new hint, error and placeholder texts.
    m_b->text([=, this](const TAppStrings &s) {
        const TMainModuleStrings &t = s.Main;
        const QString modes[5] = {t.OutDirMode_TheSame, t.OutDirMode_Desktop, t.OutDirMode_MyMusic,
                                  t.OutDirMode_MyDocuments, t.OutDirMode_Custom};
        for (int i = 0; i < 5; ++i)
            cbOutDirMode->setItemText(i, LabelText(modes[i]));
        cbOutDir->setToolTip(LabelText(t.OutputDir));
        btnBrowseOutDir->setToolTip(LabelText(t.actBrowseOutDir));
        m_browseCaption = LabelText(t.actBrowseOutDir);
        btnExploreOutDir->setToolTip(LabelText(t.actExploreOutDir));
        btnEditOutputDirList->setToolTip(LabelText(t.EditOutputDirList));
        if (exploreAsText)
            btnExploreOutDir->setText(s.Own.btnExplore);
        if (listAsText)
            btnEditOutputDirList->setText(s.Own.btnList);
        lblPrefix->setText(LabelText(t.cbOutputFilePrefix));
        lblSuffix->setText(LabelText(t.cbOutputFileSuffix));
        lblExists->setText(LabelText(t.lblIfOutputExists));
        cbOutputExists->setItemText(0, LabelText(t.cbOutputExists_Rename));
        cbOutputExists->setItemText(1, LabelText(t.cbOutputExists_Overwrite));
        cbOutputExists->setItemText(2, LabelText(t.cbOutputExists_Skip));
        cbOutputExists->setItemText(3, LabelText(s.Own.cbOutputExists_Update));
        chKeepFileDates->setText(LabelText(t.chKeepDates));
        chKeepFileDates->setToolTip(LabelText(t.KeepDates));
        lblPattern->setText(LabelText(s.Own.lblNamePattern));
        chKeepTree->setText(LabelText(s.Own.chKeepTree));
        chKeepCover->setText(LabelText(s.Own.chKeepCover));
        lblCopySameFormat->setText(LabelText(s.Own.chCopySameFormat));
        chCopySameFormat->setAccessibleName(lblCopySameFormat->text());
        lblOriginals->setText(LabelText(s.Own.lblOriginals));
        cbOriginals->setItemText(0, LabelText(s.Own.cbOriginals_Keep));
        cbOriginals->setItemText(1, LabelText(s.Own.cbOriginals_Trash));
        // Kept unformatted because namePatternError passes it on as the unknown-placeholder text.
        m_unknownPlaceholderText = s.Own.msgUnknownPlaceholder;
        m_patternHint = LabelText(FormatMsg(s.Own.hintNamePattern, TNamePattern::placeholders().join(QLatin1Char(' '))));
        markNamePattern();
        m_noFolderText = LabelText(s.Own.lblOutputFolderNone);
        m_cannotOpenText = s.Own.msgCannotOpenOnDesktop;
        showModeFolder();
    });

    // With no files given, both lists get their two built-in entries.
    setNameSuggestions(QString(), QString());

    // The handlers are connected only after the controls are filled, so building the section
    // writes nothing into the record.
    connect(cbOutDirMode, &QComboBox::currentIndexChanged, this,
            [this](int i) {
                commit([i](OutputSettings &o) { o.OutDirMode = i; });
                // The folder box depends on the mode; outside the custom mode it shows the
                // resolved folder instead of OutDir.
                showModeFolder();
            });
    connect(cbOutDir, &QComboBox::currentTextChanged, this,
            [this](const QString &t) { commit([t](OutputSettings &o) { o.OutDir = t; }); });
    connect(cbOutputFilePrefix, &QComboBox::currentTextChanged, this,
            [this](const QString &t) { commit([t](OutputSettings &o) { o.OutputFilePrefix = t; }); });
    connect(cbOutputFileSuffix, &QComboBox::currentTextChanged, this,
            [this](const QString &t) { commit([t](OutputSettings &o) { o.OutputFileSuffix = t; }); });
    connect(cbOutputExists, &QComboBox::currentIndexChanged, this, [this](int i) {
        // An index of -1, meaning no current item, is not written.
        if (i >= 0)
            commit([i](OutputSettings &o) { o.OutputExists = TOverwriteParams(i); });
    });
    connect(chKeepFileDates, &QCheckBox::toggled, this,
            [this](bool on) { commit([on](OutputSettings &o) { o.KeepFileDates = on; }); });
    connect(cbNamePattern, &QComboBox::currentTextChanged, this, [this](const QString &t) {
        commit([t](OutputSettings &o) { o.NamePattern = t; });
        markNamePattern();
    });
    connect(chKeepTree, &QCheckBox::toggled, this,
            [this](bool on) { commit([on](OutputSettings &o) { o.KeepTree = on; }); });
    connect(chKeepCover, &QCheckBox::toggled, this,
            [this](bool on) { commit([on](OutputSettings &o) { o.KeepCover = on; }); });
    connect(chCopySameFormat, &QCheckBox::toggled, this,
            [this](bool on) { commit([on](OutputSettings &o) { o.CopySameFormat = on; }); });
    connect(cbOriginals, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The trash flag is not part of OutputSettings, so it skips commit but keeps the same
        // updating check.
        if (m_b->isUpdating() || i < 0)
            return;
        *m_trashOriginals = i == 1;
        Q_EMIT outputChanged();
    });
    connect(btnBrowseOutDir, &QToolButton::clicked, this, &TOutputSection::browse);
    connect(btnExploreOutDir, &QToolButton::clicked, this, &TOutputSection::explore);
    connect(btnEditOutputDirList, &QToolButton::clicked, this, &TOutputSection::editOutputDirListRequested);
}

QList<QWidget *> TOutputSection::customFolderControls() const
{
    return {cbOutDir, btnBrowseOutDir, btnExploreOutDir, btnEditOutputDirList};
}

// While the binder reports updating, as in refresh, showModeFolder or the list replacements, the
// write is dropped. Control values set by the program therefore never reach the record or emit
// outputChanged.
void TOutputSection::commit(const std::function<void(OutputSettings &)> &write)
{
    if (m_b->isUpdating())
        return;
    write(*m_out);
    Q_EMIT outputChanged();
}

void TOutputSection::refresh()
{
    const TPanelBinder::Updating guard(m_b);
    // An out-of-range mode shows the first item but leaves the record alone. For example,
    // OutDirMode 7 shows index 0 while the record keeps 7.
    cbOutDirMode->setCurrentIndex(m_out->OutDirMode >= 0 && m_out->OutDirMode < 5 ? m_out->OutDirMode : 0);
    cbOutDir->setEditText(m_out->OutDir);
    cbOutputFilePrefix->setEditText(m_out->OutputFilePrefix);
    cbOutputFileSuffix->setEditText(m_out->OutputFileSuffix);
    const int e = int(m_out->OutputExists);
    cbOutputExists->setCurrentIndex(e >= 0 && e < cbOutputExists->count() ? e : 0);
    chKeepFileDates->setChecked(m_out->KeepFileDates);
    cbNamePattern->setEditText(m_out->NamePattern);
    chKeepTree->setChecked(m_out->KeepTree);
    chKeepCover->setChecked(m_out->KeepCover);
    chCopySameFormat->setChecked(m_out->CopySameFormat);
    cbOriginals->setCurrentIndex(*m_trashOriginals ? 1 : 0);
    // Called explicitly because a text equal to the old one emits no change, and then the handlers
    // that would mark and redraw do not run.
    markNamePattern();
    showModeFolder();
}

// Checks the record's pattern, not the box text. A non-empty message in the language overrides the
// default text of TNamePatternTexts.
QString TOutputSection::namePatternError() const
{
    TNamePatternTexts texts;
    if (!m_unknownPlaceholderText.isEmpty())
        texts.UnknownPlaceholder = m_unknownPlaceholderText;
    return TNamePattern(m_out->NamePattern).errorText(texts);
}

void TOutputSection::markNamePattern()
{
    const QString error = namePatternError();
    const bool bad = !error.isEmpty();
    cbNamePattern->setProperty("invalid", bad);
    cbNamePattern->setToolTip(bad ? error : m_patternHint);
    // The field turns red and shows a warning sign; unmarked, it takes its palette from
    // the box again, so a style switched later still reaches it.
    QPalette marked;
    if (bad) {
        marked.setColor(QPalette::Base, QColor(255, 214, 214));
        marked.setColor(QPalette::Text, QColor(140, 0, 0));
    }
    QLineEdit *edit = cbNamePattern->lineEdit();
    edit->setPalette(marked);
    // The warning action is added on the first call only and later just shown or hidden.
    if (!m_patternWarning) {
        m_patternWarning = edit->addAction(style()->standardIcon(QStyle::SP_MessageBoxWarning), QLineEdit::TrailingPosition);
        m_patternWarning->setObjectName(QStringLiteral("actNamePatternWarning"));
    }
    m_patternWarning->setVisible(bad);
    m_patternWarning->setToolTip(error);
}

// Mode 4 shows the stored custom folder, with the default custom folder as the hint when it is
// empty. Other modes show the folder OutputFolderForMode resolves. Modes 1 to 3 show the "no
// folder" text when that comes back empty; any other mode shows its own caption.
void TOutputSection::showModeFolder()
{
    // Without the guard, the resolved folder written into the box would be committed as OutDir
    // through the box's text signal.
    const TPanelBinder::Updating guard(m_b);
    const int mode = m_out->OutDirMode;
    QLineEdit *edit = cbOutDir->lineEdit();
    if (mode == 4) {
        cbOutDir->setEditText(m_out->OutDir);
        edit->setPlaceholderText(QDir::toNativeSeparators(DefaultCustomOutputFolder()));
        return;
    }
    cbOutDir->setEditText(QDir::toNativeSeparators(OutputFolderForMode(mode, m_out->OutDir)));
    if (mode >= 1 && mode <= 3)
        edit->setPlaceholderText(m_noFolderText);
    else
        edit->setPlaceholderText(mode >= 0 && mode < cbOutDirMode->count() ? cbOutDirMode->itemText(mode) : QString());
}

void TOutputSection::setOutputDirectories(const QStringList &dirs)
{
    const TPanelBinder::Updating guard(m_b);
    // Replaces the drop-down folders while leaving the folder typed or shown in the box.
    setItemsKeepText(cbOutDir, dirs);
}

void TOutputSection::setNameSuggestions(const QString &prefixFile, const QString &suffixFile)
{
    const TPanelBinder::Updating guard(m_b);
    bool has = false;
    QStringList prefixes = ReadNameSuggestions(prefixFile, &has);
    // A file that cannot be opened falls back to two built-in entries; a file that opens but is
    // empty gives no suggestions.
    if (!has)
        prefixes = {QStringLiteral("<TIMESTAMP> - "), QStringLiteral("<OutputFormat> - ")};
    QStringList suffixes = ReadNameSuggestions(suffixFile, &has);
    if (!has)
        suffixes = {QStringLiteral(" - <TIMESTAMP>"), QStringLiteral(" - <OutputFormat>")};
    setItemsKeepText(cbOutputFilePrefix, prefixes);
    setItemsKeepText(cbOutputFileSuffix, suffixes);
}

// The mode captions in index order, in the language last applied.
QStringList TOutputSection::modeCaptions() const
{
    QStringList out;
    for (int i = 0; i < cbOutDirMode->count(); ++i)
        out << cbOutDirMode->itemText(i);
    return out;
}

QString TOutputSection::browseStartFolder() const
{
    const QString dir = m_out->OutDir.trimmed();
    // The trimmed OutDir when it names an existing folder, otherwise m_fallbackFolder.
    return (!dir.isEmpty() && QFileInfo(dir).isDir()) ? dir : m_fallbackFolder;
}

void TOutputSection::browse()
{
    const QString dir = QFileDialog::getExistingDirectory(this, m_browseCaption, browseStartFolder());
    // A cancelled dialog returns an empty path and leaves everything unchanged.
    if (dir.isEmpty())
        return;
    // Not under the updating flag, so the box's text signal commits the chosen folder, with native
    // separators, as OutDir.
    cbOutDir->setEditText(QDir::toNativeSeparators(dir));
}

void TOutputSection::explore()
{
    // Opens the same folder that browsing would start in, and uses the language's message when it
    // cannot be opened.
    OpenLocalOnDesktop(this, browseStartFolder(), m_cannotOpenText);
}
