// The main window's part of the visual styles: the style manager, switching, and the
// colours of the window's own controls.

#include "gui/mainwindow/MainWindow.h"

#include "gui/appearance/VisualStyles.h"
#include "gui/controls/FlipPanel.h"
#include "gui/controls/SecondaryForm.h"
#include "gui/conversion/FormErrors.h"
#include "gui/conversion/FormProgress.h"
#include "gui/encoding/EncoderPanel.h"
#include "gui/filelist/FileGrid.h"
#include "gui/mainwindow/SettingsPanel.h"

#include <QAction>
#include <QApplication>
#include <QToolBar>

namespace {

QString rgb(TColor c)
{
    return QStringLiteral("rgb(%1, %2, %3)").arg(ColorRed(c)).arg(ColorGreen(c)).arg(ColorBlue(c));
}

// A toolbar skin drawn from its family's colour set; "main" is the style's own look.
QString toolbarSheet(const QString &skin)
{
    if (skin == QLatin1String("main"))
        return QString();
    const TColorSet &c = ColorSets()[size_t(ColorSetIndex(skin))];
    const TColor top = c[csPanelHeader1], bottom = c[csPanelHeader2], hot = c[csPanelHeaderHot];
    const TColor text = ReadableTextColor(c[csPanelHeaderText], top, bottom);
    const TColor hotText = ReadableTextColor(c[csPanelHeaderText], hot, hot);
    return QStringLiteral("QToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2);"
                          " border: none; border-bottom: 1px solid %3; spacing: 2px; padding: 1px; }"
                          " QToolBar QToolButton { color: %4; background: transparent; border: 1px solid transparent;"
                          " border-radius: 3px; padding: 2px; }"
                          " QToolBar QToolButton:hover { color: %5; background: %6; border-color: %7; }"
                          " QToolBar QToolButton:pressed, QToolBar QToolButton:checked { color: %5; background: %6;"
                          " border-color: %3; }"
                          " QToolBar QToolButton::menu-button { border: none; background: transparent; width: 14px; }")
        .arg(rgb(top), rgb(bottom), rgb(c[csPanelHeaderBorder]), rgb(text), rgb(hotText), rgb(hot),
             rgb(c[csPanelHeaderHotBorder]));
}

// Moving a window ends its maximised state: it is moved back only when the switch moved it.
void keepPlace(QWidget *w, const QPoint &at)
{
    if (w->pos() != at && !w->isMaximized() && !w->isFullScreen())
        w->move(at);
}

} // namespace

void TFormMain::createVisualStyles()
{
    m_visualStyles = std::make_unique<TVisualStyles>(AppParams.StylesDir);
}

void TFormMain::applyStartStyle()
{
    // A style switch may move the window: its place is kept.
    const QPoint at = pos();
    const QString wanted = AppParams.StyleName;
    bool found = false;
    if (!wanted.isEmpty() && m_visualStyles) {
        found = m_visualStyles->SetStyle(wanted);
        AppParams.StyleName = m_visualStyles->ActiveStyle().Name;
    }
    // A name without a style file still picks its colours.
    SetStyleColors(found ? AppParams.StyleName : wanted);
    keepPlace(this, at);
}

QStringList TFormMain::visualStyleNames() const
{
    return m_visualStyles ? m_visualStyles->names() : QStringList{WindowsStyleName()};
}

QString TFormMain::activeVisualStyle() const
{
    return m_visualStyles ? m_visualStyles->ActiveStyle().Name : WindowsStyleName();
}

void TFormMain::ApplyVisualStyle(const QString &name)
{
    if (!m_visualStyles)
        return;
    const QPoint at = pos();
    const bool found = m_visualStyles->SetStyle(name);
    AppParams.StyleName = m_visualStyles->ActiveStyle().Name;
    SetStyleColors(found ? AppParams.StyleName : name);
    keepPlace(this, at);
}

void TFormMain::SetStyleColors(const QString &styleName)
{
    m_colorStyleName = styleName;
    const bool windows = IsWindowsStyleName(styleName);
    const bool dark = IsDarkStyleName(styleName);
    AppParams.DarkStyle = dark;

    // Toolbars: a name the skins do not know keeps the skin in force.
    m_toolbarSkin = ToolbarSkin(styleName, m_toolbarSkin);
    const QString sheet = toolbarSheet(m_toolbarSkin);
    for (QToolBar *bar : findChildren<QToolBar *>()) {
        bar->setProperty("wlSkin", m_toolbarSkin);
        bar->setStyleSheet(sheet);
    }

    // The file list and the windows with colours of their own; the Windows set is the
    // desktop's palette as the style left it.
    const TColorSet set = StyleColorSet(styleName, SystemColorsOf(QApplication::palette()));
    m_grid->setStyleColors(windows ? nullptr : &set, dark);
    // Every secondary window: progress, errors, file information, command line and the rest.
    for (TSecondaryForm *f : findChildren<TSecondaryForm *>())
        f->SetStyleColors(styleName, set);

    // The flip panels' headers take the set's header colours; the Windows style draws
    // them from the palette.
    const QPalette app = QApplication::palette();
    const TControlColors steps = StyleControlColors(
        styleName, set, FromQColor(app.color(QPalette::Button)), FromQColor(app.color(QPalette::Dark)),
        FromQColor(app.color(QPalette::Base)), FromQColor(app.color(QPalette::Highlight)));
    for (int i = 0; i < TSettingsPanel::SectionCount; ++i) {
        QWidget *header = m_panel->section(TSettingsPanel::Section(i))->header();
        if (windows || ColorSetIndex(styleName) == WindowsColorSetIndex) {
            QPalette p;
            p.setColor(QPalette::Mid, ToQColor(steps.FlipPanelSeparator));
            header->setPalette(p);
            continue;
        }
        QPalette p = header->palette();
        p.setColor(QPalette::Button, ToQColor(set[csPanelHeader1]));
        p.setColor(QPalette::Mid, ToQColor(steps.FlipPanelSeparator));
        p.setColor(QPalette::ButtonText,
                   ToQColor(ReadableTextColor(set[csPanelHeaderText], set[csPanelHeader1], set[csPanelHeader2])));
        header->setPalette(p);
    }

    // The profile list's colours and the parameter editors' light or dark look.
    m_encoderPanel->setStyleName(styleName);

    // Dark styles show the commands' icons dimmed.
    SetActionIconsDimmed(findChildren<QAction *>(), dark);
}
