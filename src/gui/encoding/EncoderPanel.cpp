/*
 * Owns the four section widgets and coordinates them around one EncoderSettings record, the output
 * settings and two run options, each either borrowed from the caller's records or kept in the
 * panel's own fields. User edits arrive through the binder's changed signal or section signals.
 * InitControls then recomputes which controls the enabling rules allow, picks the encoder page,
 * shows FLAC range warnings and encoder notes, and emits controlsInitialized. Code that replaces
 * the settings (defaults, profiles, language, track lists) calls refreshControls to push values
 * into the widgets before InitControls. Language and style are applied on request through SetLang
 * and setStyleName.
 */
#include "gui/encoding/EncoderPanel.h"

#include "gui/appearance/VisualStyles.h"
#include "gui/controls/CollapsibleGroup.h"
#include "gui/controls/DesktopOpen.h"
#include "gui/controls/MultiColumnCombo.h"
#include "gui/controls/PopupWidth.h"
#include "gui/controls/WheelGuard.h"
#include "core/encoding/FFmpegHelpFile.h"
#include "core/encoding/OutputFormats.h"
#include "core/encoding/OutputNaming.h"
#include "core/base/ColorMath.h"
#include "core/encoding/ProfileItemLook.h"
#include "core/encoding/Profiles.h"
#include "core/platform/Platform.h"
#include "core/settings/VisualStyleRules.h"
#include "gui/encoding/AdditionalSection.h"
#include "gui/encoding/AudioSection.h"
#include "gui/encoding/OutputSection.h"
#include "gui/encoding/PanelBinder.h"
#include "gui/encoding/ProfileSection.h"
#include "core/i18n/AppStrings.h"

#include <QFrame>
#include <QCoreApplication>
#include <QApplication>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QDir>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QFileInfo>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QStackedWidget>

// Each reference binds to the caller's record when its pointer is set and to the panel's own copy
// otherwise, so writes through m_settings and the others change the caller's data directly.
TEncoderPanel::TEncoderPanel(const TAppParams *app, const TEncoderPanelRecords &records, QObject *parent)
    : QObject(parent)
    , m_app(app)
    , m_settings(records.Encoder ? *records.Encoder : m_ownSettings)
    , m_output(records.Output ? *records.Output : m_ownOutput)
    , m_trashOriginals(records.TrashOriginals ? *records.TrashOriginals : m_ownTrashOriginals)
    , m_simultaneous(records.SimultaneousConversions ? *records.SimultaneousConversions : m_ownSimultaneous)
    , m_binder(new TPanelBinder(&m_settings, this))
{
    // The sections are made without a parent for the window to place; the destructor deletes them.
    m_outputSection = new TOutputSection(m_binder, &m_output, &m_trashOriginals);
    m_profileSection = new TProfileSection;
    m_audioSection = new TAudioSection(m_binder);
    m_additionalSection = new TAdditionalSection(m_binder, &m_afterConversion);
    // Sets the spin box first so the stored count takes its clamped value.
    setSimultaneousConversions(m_simultaneous);
    connect(m_additionalSection->spedSimultaneousConversions, &QSpinBox::valueChanged, this,
            [this](int count) { m_simultaneous = count; });
    m_audioSection->setAutoWord(m_autoWord, m_firstAudioTrack);

    connect(m_binder, &TPanelBinder::changed, this, &TEncoderPanel::onUserChange);
    // The enabling rules depend on the folder mode and copy-same-format, so an output change
    // reruns them before it is reported.
    connect(m_outputSection, &TOutputSection::outputChanged, this, [this] {
        InitControls();
        Q_EMIT outputChanged();
    });
    connect(m_outputSection, &TOutputSection::editOutputDirListRequested, this,
            &TEncoderPanel::editOutputDirListRequested);
    connect(m_additionalSection, &TAdditionalSection::afterConversionChanged, this,
            &TEncoderPanel::afterConversionChanged);
    connect(m_audioSection, &TAudioSection::defaultRequested, this, [this](TEncoderPage p) { SetDefault(p); });
    connect(m_audioSection, &TAudioSection::bitrateInfoRequested, this, [this] {
        // Only an existing file is opened.
        if (m_app && QFileInfo(m_app->AudioBitratesFile).isFile())
            OpenLocalOnDesktop(m_audioSection, m_app->AudioBitratesFile, m_cannotOpenText);
    });
    connect(m_additionalSection, &TAdditionalSection::ffmpegHelpRequested, this, &TEncoderPanel::showFFmpegHelp);
    // activated fires only on a user's choice, so selecting an item from code does not load a
    // profile.
    connect(m_profileSection->cbProfile, &QComboBox::activated, this, &TEncoderPanel::applyProfileItem);
    m_outputSection->setFallbackFolder(Platform::startFolder());
    // The panel scrolls: a wheel turn over an unfocused list or box must not change it.
    m_wheelGuard = new TWheelGuard(this);
    for (QWidget *section : {static_cast<QWidget *>(m_outputSection), static_cast<QWidget *>(m_profileSection),
                             static_cast<QWidget *>(m_audioSection), static_cast<QWidget *>(m_additionalSection)}) {
        m_wheelGuard->guard(section);
        KeepPopupsWideEnough(section);
    }
    // English until the program applies its language.
    SetLang(TAppStrings());
}

TEncoderPanel::~TEncoderPanel()
{
    // The sections call into the binder: they go with the panel (unless their window
    // has freed them already).
    delete m_outputSection.data();
    delete m_profileSection.data();
    delete m_audioSection.data();
    delete m_additionalSection.data();
}

TOutputSection *TEncoderPanel::outputSection() const { return m_outputSection; }
TProfileSection *TEncoderPanel::profileSection() const { return m_profileSection; }
TAudioSection *TEncoderPanel::audioSection() const { return m_audioSection; }
TAdditionalSection *TEncoderPanel::additionalSection() const { return m_additionalSection; }

TEncoderPanel::TPanelState TEncoderPanel::panelState() const
{
    const TAudioSection *a = m_audioSection;
    // The order is LPC, prediction order, partition order; setPanelState reads the array in the
    // same order.
    return {{a->gbFlacLpc->isExpanded(), a->gbFlacPredictionOrder->isExpanded(), a->gbFlacPartitionOrder->isExpanded()}};
}

void TEncoderPanel::setPanelState(const TPanelState &state)
{
    TAudioSection *a = m_audioSection;
    a->gbFlacLpc->setExpanded(state.FlacGroupsExpanded[0]);
    a->gbFlacPredictionOrder->setExpanded(state.FlacGroupsExpanded[1]);
    a->gbFlacPartitionOrder->setExpanded(state.FlacGroupsExpanded[2]);
}

bool TEncoderPanel::isUpdatingControls() const
{
    return m_binder->isUpdating();
}

void TEncoderPanel::setSettings(const EncoderSettings &s)
{
    // No settingsChanged here: the caller supplies the values.
    m_settings = s;
    refreshControls();
    InitControls();
}

void TEncoderPanel::setOutput(const OutputSettings &o)
{
    m_output = o;
    // An empty custom folder starts as the Desktop.
    if (m_output.OutDir.trimmed().isEmpty())
        m_output.OutDir = QDir::toNativeSeparators(DefaultCustomOutputFolder());
    m_outputSection->refresh();
    InitControls();
}

void TEncoderPanel::setAfterConversion(int index)
{
    m_afterConversion = index;
    m_additionalSection->refreshAfterConversion();
}

void TEncoderPanel::setTrashOriginals(bool on)
{
    m_trashOriginals = on;
    m_outputSection->refresh();
}

void TEncoderPanel::setSimultaneousConversions(int count)
{
    QSpinBox *spin = m_additionalSection->spedSimultaneousConversions;
    // The spin box clamps to 1..64 (0 becomes 1) and its value is read back, because valueChanged
    // does not fire when the value stays the same.
    spin->setValue(count);
    m_simultaneous = spin->value();
}

QString TEncoderPanel::namePatternError() const
{
    return m_outputSection->namePatternError();
}

void TEncoderPanel::focusNamePattern()
{
    m_outputSection->cbNamePattern->setFocus();
}

void TEncoderPanel::refreshControls()
{
    // Binder-bound controls first, then the output section, then the after-conversion list.
    m_binder->refresh();
    m_outputSection->refresh();
    m_additionalSection->refreshAfterConversion();
}

void TEncoderPanel::onUserChange()
{
    InitControls();
    Q_EMIT settingsChanged();
}

bool TEncoderPanel::fdkAvailable() const
{
    // An empty encoder set means the list is not known yet and FDK-AAC is treated as available.
    return m_encoders.isEmpty() || m_encoders.contains(QStringLiteral("libfdk_aac"));
}

// Preference goes Fira Mono at 9, then Consolas at 10, then Courier New at 9; names are matched
// without letter case, and Courier New is returned without checking the list.
TFontParams PickMonospaceFont(const QStringList &families)
{
    const auto has = [&families](const char *name) { return families.contains(QLatin1String(name), Qt::CaseInsensitive); };
    if (has("Fira Mono"))
        return {QStringLiteral("Fira Mono"), 9};
    if (has("Consolas"))
        return {QStringLiteral("Consolas"), 10};
    return {QStringLiteral("Courier New"), 9};
}

void TEncoderPanel::PrepareControls()
{
    // The guard keeps filling lists and changing fonts from committing to the settings.
    const TPanelBinder::Updating guard(m_binder);
    // An empty list leaves only the automatic track item.
    m_audioSection->setAudioTrackItems({});
    if (m_app && !m_app->MonospaceFont.Name.isEmpty()) {
        // A font the system lacks falls back to its own fixed-width font.
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // A size of 0 or below falls back to 9 points.
        if (QFontDatabase::families().contains(m_app->MonospaceFont.Name, Qt::CaseInsensitive))
            mono = QFont(m_app->MonospaceFont.Name, m_app->MonospaceFont.Size > 0 ? m_app->MonospaceFont.Size : 9);
        m_additionalSection->memoCL1->setFont(mono);
        m_additionalSection->memoCL2->setFont(mono);
    }
    if (m_output.OutDir.trimmed().isEmpty()) {
        m_output.OutDir = QDir::toNativeSeparators(DefaultCustomOutputFolder());
        m_outputSection->refresh();
    }
    if (m_app) {
        m_outputSection->setNameSuggestions(m_app->FileNamePrefixTxt, m_app->FileNameSuffixTxt);
        QStringList dirs;
        // Only the entries marked active become choices.
        for (const TListFileRec &r : m_app->ArrListOutputDirectories)
            if (r.Active)
                dirs << r.ItemValue;
        m_outputSection->setOutputDirectories(dirs);
    }
    // All encoder settings are replaced by defaults at the end, after the controls are prepared.
    SetDefaultParams();
}

void TEncoderPanel::SetDefaultParams()
{
    ::SetDefaultParams(m_settings, fdkAvailable(), m_autoWord);
    // The after-conversion action returns to item 0 along with the defaults.
    m_afterConversion = 0;
    refreshControls();
    InitControls();
}

void TEncoderPanel::SetDefault(TEncoderPage page, bool initControls)
{
    // Only the named page's block is reset; other encoders keep their settings.
    switch (page) {
    case TEncoderPage::MP3: m_settings.Mp3 = {}; break;
    case TEncoderPage::OGG: m_settings.Vorbis = {}; break;
    case TEncoderPage::AAC: m_settings.Aac = DefaultAacSettings(fdkAvailable()); break;
    case TEncoderPage::OPUS: m_settings.Opus = {}; break;
    case TEncoderPage::FLAC: m_settings.Flac = {}; break;
    case TEncoderPage::WAVPACK: m_settings.WavPack = {}; break;
    case TEncoderPage::ALAC: m_settings.Alac = {}; break;
    case TEncoderPage::WAV: m_settings.Wav = {}; break;
    case TEncoderPage::NONE:
    // NONE and EXTRACT have no settings block, so nothing is refreshed or signalled.
    case TEncoderPage::EXTRACT: return;
    }
    refreshControls();
    // Passing false lets a caller reset several pages and run InitControls once.
    if (initControls)
        InitControls();
    Q_EMIT settingsChanged();
}

void TEncoderPanel::actSetDefault_AllEncodersExecute()
{
    SetDefaultParams();
    {
        // Item 1 is the default-settings entry; the blocker keeps its selection from triggering
        // change handlers.
        const QSignalBlocker block(m_profileSection->cbProfile);
        m_profileSection->cbProfile->setCurrentIndex(1);
    }
    InitControls();
    Q_EMIT settingsChanged();
}

bool TEncoderPanel::LoadProfile(const QString &fileName)
{
    // A failed load returns before the refresh and sends no signal.
    if (!::LoadProfile(fileName, m_settings, m_autoWord))
        return false;
    refreshControls();
    InitControls();
    Q_EMIT settingsChanged();
    return true;
}

bool TEncoderPanel::SaveProfile(const QString &fileName)
{
    const bool ok = ::SaveProfile(fileName, m_settings);
    // The memo lines were trimmed for saving; the user sees them so.
    refreshControls();
    return ok;
}

void TEncoderPanel::GetProfiles()
{
    const QList<TProfileInfo> list =
        m_app ? ::GetAppProfiles(*m_app) : QList<TProfileInfo>();
    m_profileSection->cbProfile->setProfiles(m_lastSessionText, m_defaultsText, list, m_extractText);
}

int TEncoderPanel::profileIndexOf(const QString &fileName) const
{
    // Items 0 and 1 are fixed, so profile i is at index i + 2; only file names are compared,
    // without case. Traced: "D:/x/Rock.INI" matching the first profile's "rock.ini" gives 2; no
    // match gives 0.
    const QString name = QFileInfo(fileName).fileName();
    const QList<TProfileInfo> &list = m_profileSection->cbProfile->profiles();
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).ShortFileName.compare(name, Qt::CaseInsensitive) == 0)
            return i + 2;
    return 0;
}

void TEncoderPanel::applyProfileItem(int index)
{
    // Index 0 is the last session, 1 the defaults, 2 and on the listed profiles.
    if (index == 1) {
        actSetDefault_AllEncodersExecute();
        return;
    }
    if (index == 0) {
        if (m_app)
            LoadProfile(m_app->LastProfileFile);
    } else if (index >= 2) {
        const QList<TProfileInfo> &list = m_profileSection->cbProfile->profiles();
        if (!list.isEmpty() && m_app) {
            // An index past the list loads the first profile: index 7 with three profiles loads
            // list item 0.
            const int i = index - 2 < list.size() ? index - 2 : 0;
            LoadProfile(list.at(i).FileName);
        }
    }
    // Runs even when nothing loaded, so the enabled state matches the current settings.
    InitControls();
}

void TEncoderPanel::InitControls()
{
    // Changes made below can lead back here through signals; the flag returns at once from such
    // nested calls, and since nothing returns early it is cleared on each pass.
    if (m_inInitControls)
        return;
    m_inInitControls = true;
    const TPanelBinder::Updating guard(m_binder);

    // Only widgets in a governed list or the custom-folder list are enabled or disabled here.
    m_enabled = EnabledPanelControls(m_settings, m_output.OutDirMode, m_output.CopySameFormat);
    const auto apply = [this](const QHash<TPanelControl, QList<QWidget *>> &governed) {
        for (auto it = governed.cbegin(); it != governed.cend(); ++it)
            for (QWidget *w : it.value())
                w->setEnabled(m_enabled.contains(it.key()));
    };
    apply(m_audioSection->governed());
    apply(m_additionalSection->governed());
    for (QWidget *w : m_outputSection->customFolderControls())
        w->setEnabled(m_enabled.contains(TPanelControl::OutputCustomFolder));
    // The tooltip is set when normalising is not possible with the current settings.
    m_additionalSection->showStreamCopyHint(!NormalisingPossible(m_settings, m_output.CopySameFormat));

    // The AAC encoder value picks the sub-page: 1 shows the second page and any other value the
    // first.
    m_audioSection->showPage(EncoderPageForFormat(m_settings.OutputFormat), int(m_settings.Aac.Encoder));

    const TFlacRangeWarnings w = FlacRangeWarnings(m_settings);
    const auto warn = [this](TCollapsibleGroup *g, bool on) {
        // A warning is shown again only when hidden or showing other text, so repeated passes
        // leave a shown one alone; SetLang hides both to force the new language.
        if (!on)
            g->hideWarning();
        else if (!g->isWarningShown() || g->warningText() != m_invalidMinMax)
            g->showWarning(m_invalidMinMax);
    };
    warn(m_audioSection->gbFlacPredictionOrder, w.PredictionOrder);
    warn(m_audioSection->gbFlacPartitionOrder, w.PartitionOrder);

    m_audioSection->lblVolumeFactor->setText(VolumeFactorText(m_settings.Audio.Volume));
    refreshEncoderNotes();
    m_inInitControls = false;
    // Sent after the flag is cleared, so listeners such as TEncoderCommands::updateActions can
    // call back in.
    Q_EMIT controlsInitialized();
}

void TEncoderPanel::showFFmpegHelp()
{
    // Without app parameters the ffmpeg path is empty; an empty FileName means failure and Error
    // carries the reason.
    const TFFmpegHelpFile help = EnsureFFmpegHelpFile(m_app ? m_app->ffmpeg : QString(), FFmpegHelpCacheDir());
    if (help.FileName.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(),
                        FormatMsg(m_helpFailedText, help.Error), QMessageBox::Ok, m_additionalSection);
        // The box stays on top of other windows while it is open.
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        box.exec();
        return;
    }
    OpenLocalOnDesktop(m_additionalSection, help.FileName, m_cannotOpenText);
}

void TEncoderPanel::refreshEncoderNotes()
{
    TMultiColumnCombo *formats = m_audioSection->cbOutputFormat;
    // Each format row gets the not-available note when its required encoder is missing, and an
    // empty note otherwise.
    for (int f = 0; f < OutputFormatCount; ++f)
        formats->setRowNote(f, EncoderMissing(RequiredEncoder(f, m_settings), m_encoders) ? NotAvailableText() : QString());
    // FDK-AAC greyed out (not choosable) where this FFmpeg lacks it.
    const bool fdkMissing = EncoderMissing(QStringLiteral("libfdk_aac"), m_encoders);
    m_audioSection->cbAacEncoder->setRowNote(0, fdkMissing ? NotAvailableText() : QString());
    // Disabling row 0 in the standard model makes FDK-AAC unchoosable; with another model type
    // only the note is set.
    if (auto *rows = qobject_cast<QStandardItemModel *>(m_audioSection->cbAacEncoder->model()))
        if (QStandardItem *fdk = rows->item(0))
            fdk->setEnabled(!fdkMissing);
    const QString need = RequiredEncoder(m_settings.OutputFormat, m_settings);
    // For a missing libfdk_aac this reads "⚠ libfdk_aac: " followed by the not-available text;
    // otherwise the label is emptied and hidden.
    m_encoderWarning = EncoderMissing(need, m_encoders)
                           ? QStringLiteral("\u26A0 %1: %2").arg(need, NotAvailableText())
                           : QString();
    m_audioSection->lblEncoderWarning->setText(m_encoderWarning);
    m_audioSection->lblEncoderWarning->setVisible(!m_encoderWarning.isEmpty());
}

void TEncoderPanel::SetLang(const TAppStrings &strings)
{
    const TMainModuleStrings &t = strings.Main;
    // The old word is kept so a rate still holding the previous language's automatic word is
    // recognised.
    const QString oldAuto = m_autoWord;
    m_autoWord = t.Auto;
    // A rate left at "Auto" follows the language; a number stays.
    for (QString *rate : {&m_settings.Audio.Bitrate, &m_settings.Audio.Sampling})
        if (IsAutoText(*rate, oldAuto) || IsAutoText(*rate, m_autoWord))
            *rate = m_autoWord;
    m_firstAudioTrack = t.FirstAudioTrack;
    m_extractText = t.ExtractAudioStream;
    m_lastSessionText = t.cbProfile_TheLastSessionSettings;
    m_defaultsText = t.cbProfile_DefaultSettings;
    m_invalidMinMax = LabelText(t.InvalidMinMax);
    m_cannotOpenText = strings.Own.msgCannotOpenOnDesktop;
    m_helpFailedText = strings.Own.msgFFmpegHelpFailed;
    {
        // The guard keeps text changes from committing to the settings.
        const TPanelBinder::Updating guard(m_binder);
        m_audioSection->setAutoWord(m_autoWord, m_firstAudioTrack);
        m_binder->SetLang(strings);
        TProfileCombo *cb = m_profileSection->cbProfile;
        // With both fixed items present only their texts and the Extract profiles' texts are
        // renamed; otherwise the list is built now.
        if (cb->count() >= 2) {
            cb->setItemText(0, m_lastSessionText);
            cb->setItemText(1, m_defaultsText);
            for (int i = 2; i < cb->count(); ++i)
                if (const TProfileInfo *p = cb->profileAt(i); p && p->Extract)
                    cb->setItemText(i, ProfileItemText(*p, m_extractText));
        } else {
            GetProfiles();
        }
    }
    // The "Info" buttons beside a value and in the FFmpeg-parameters group.
    for (QWidget *section : {static_cast<QWidget *>(m_audioSection), static_cast<QWidget *>(m_additionalSection)})
        if (section)
            for (QToolButton *b : section->findChildren<QToolButton *>())
                if (b->objectName().startsWith(QLatin1String("btn")) && b->objectName().endsWith(QLatin1String("Info")))
                    b->setText(strings.Own.btnInfo);
    // Pushes the rates rewritten above into their controls.
    refreshControls();
    // Texts changed: warnings are shown again in the new language.
    m_audioSection->gbFlacPredictionOrder->hideWarning();
    m_audioSection->gbFlacPartitionOrder->hideWarning();
    InitControls();
}

namespace {

template <typename T>
QList<T *> inSections(const QList<QWidget *> &sections, const QString &name = QString())
{
    QList<T *> out;
    for (QWidget *section : sections)
        if (section)
            out += section->findChildren<T *>(name);
    return out;
}

} // namespace

void TEncoderPanel::setStyleName(const QString &styleName)
{
    m_profileSection->cbProfile->setStyleName(styleName);
    m_additionalSection->setDark(IsDarkStyleName(styleName));

    // The encoder pages' headers, the AAC page and the Audio section's note take the
    // style's shades of its button face.
    const QPalette app = QApplication::palette();
    // t and q convert between QColor and TColor by their red, green and blue parts.
    const auto t = [](const QColor &c) { return RGBColor(c.red(), c.green(), c.blue()); };
    const auto q = [](TColor c) { return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c)); };
    // The colour set comes from the style name and the application palette, so it must run after
    // that palette is in place.
    const TColorSet set = StyleColorSet(styleName, SystemColorsOf(app));
    const TControlColors c = StyleControlColors(styleName, set, t(app.color(QPalette::Button)),
                                                t(app.color(QPalette::Dark)), t(app.color(QPalette::Base)),
                                                t(app.color(QPalette::Highlight)));
    const TColor windowText = t(app.color(QPalette::WindowText));
    // The sections are widgets of their own that the window places: look in them.
    const QList<QWidget *> sections{m_outputSection, m_profileSection, m_audioSection, m_additionalSection};
    for (QFrame *header : inSections<QFrame>(sections, QStringLiteral("pnEncoderHeader"))) {
        QPalette p = header->palette();
        p.setColor(QPalette::Midlight, q(c.EncoderHeader));
        // The header text colour is picked to stay readable on the header colour.
        p.setColor(QPalette::WindowText, q(ReadableTextColor(windowText, c.EncoderHeader, c.EncoderHeader)));
        header->setPalette(p);
        // The panel's edge; a sheet on the frame alone, so its title keeps the palette.
        header->setStyleSheet(QStringLiteral("QFrame#pnEncoderHeader { background-color: %1; border: 1px solid %2; }")
                                  .arg(q(c.EncoderHeader).name(), q(c.PanelBorder).name()));
    }
    // The FLAC groups: the header panels' colour, a lighter header, the set's triangles.
    for (TCollapsibleGroup *g : inSections<TCollapsibleGroup>(sections)) {
        TCollapsibleGroup::TColors colors;
        colors.Panel = q(c.EncoderHeader);
        colors.Border = q(c.PanelBorder);
        colors.Header = q(c.FlacHeader);
        colors.HeaderText = q(ReadableTextColor(windowText, c.FlacHeader, c.FlacHeader));
        colors.Triangle = q(c.FlacTriangle);
        colors.TriangleHot = q(c.FlacTriangleHot);
        g->setColors(colors);
    }
    for (QFrame *aac : inSections<QFrame>(sections, QStringLiteral("pnEncoderAAC"))) {
        QPalette p = aac->palette();
        p.setColor(QPalette::Window, q(c.AacPanel));
        aac->setPalette(p);
        // Without auto fill the frame would not paint its Window colour.
        aac->setAutoFillBackground(true);
    }
    for (QLabel *note : inSections<QLabel>(sections, QStringLiteral("lblAudioNoSpecificOptions"))) {
        QPalette p = note->palette();
        p.setColor(QPalette::PlaceholderText, q(c.NoOptionsText));
        note->setPalette(p);
    }
}

void TEncoderPanel::setAvailableEncoders(const QSet<QString> &encoders)
{
    // Reruns the rules so the format notes, FDK row and warning follow the new set.
    m_encoders = encoders;
    InitControls();
}

void TEncoderPanel::setAudioTrackItems(const QStringList &items)
{
    {
        // The guard keeps the rebuild from committing to the settings.
        const TPanelBinder::Updating guard(m_binder);
        m_audioSection->setAudioTrackItems(items);
    }
    // TrackNo 0 is the automatic choice and 1..n are tracks; with three tracks a stored 5 falls
    // back to 0.
    if (m_settings.Audio.TrackNo > items.size())
        m_settings.Audio.TrackNo = 0;
    // Pushes the possibly reset TrackNo into the track list.
    m_binder->refresh();
    InitControls();
}

void TEncoderPanel::setAudioTrackList(const QStringList &allItems, int index)
{
    // The first entry is dropped because the automatic item takes its place; traced with four
    // entries, rest holds three, so index 3 is kept and 4 becomes 0.
    const QStringList rest = allItems.isEmpty() ? QStringList() : allItems.mid(1);
    m_settings.Audio.TrackNo = (index >= 0 && index <= rest.size()) ? index : 0;
    setAudioTrackItems(rest);
}

void TEncoderPanel::setOutputDirectories(const QStringList &dirs)
{
    m_outputSection->setOutputDirectories(dirs);
}

QString TEncoderPanel::audioHeaderCaption() const
{
    return AudioHeaderCaption(m_settings.OutputFormat, m_extractText);
}

QString TEncoderPanel::outputHeaderCaption() const
{
    // The custom folder as the output will use it: an emptied box means the Desktop.
    const QString dir = m_output.OutDirMode == 4 ? OutputFolderForMode(4, m_output.OutDir) : m_output.OutDir;
    return OutputHeaderCaption(m_output.OutDirMode, QDir::toNativeSeparators(dir), m_outputSection->modeCaptions());
}
