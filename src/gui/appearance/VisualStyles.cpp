/*
 * Switches the whole application between the desktop's look (index 0) and Qt style sheets read
 * from one folder. GetStyles reads and validates the .qss files into two parallel lists, m_list
 * for names and m_sheets for the parsed sheets. apply installs a Fusion-based proxy style, a
 * palette built from the sheet's colours, and the sheet plus generated rules for the program's own
 * controls. The desktop's style name and palette are saved the first time a sheet is applied and
 * restored when index 0 is chosen again. Helpers convert between TColor and QColor and make icon
 * variants for dark styles.
 */
#include "gui/appearance/VisualStyles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOption>
#include <QStyleFactory>

#include <algorithm>
#include <utility>

namespace {

// Fusion as the sheets use it, with one change: in a dark palette Fusion outlines check
// boxes and radio buttons in a shade darker than the window, so an empty box is hard to
// see (a base of #262626 on #2c2c2c). Their edge is drawn half way to the text colour.
class TSheetBaseStyle : public QProxyStyle
{
public:
    TSheetBaseStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        // Fusion draws the indicator first; the outline is laid over it only for the three check
        // and radio indicators in a dark palette.
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton
            && element != PE_IndicatorItemViewItemCheck)
            return;
        const QPalette &pal = option->palette;
        // A base lightness of 128 or more counts as a light palette, where no outline is added.
        if (pal.color(QPalette::Base).lightness() >= 128)
            return;
        const QColor back = pal.color(QPalette::Window), text = pal.color(QPalette::WindowText);
        // Each channel is the mean of window and text: window #2c2c2c (44) and text #ffffff (255)
        // give 149, so the edge is #959595.
        const QColor edge((back.red() + text.red()) / 2, (back.green() + text.green()) / 2,
                          (back.blue() + text.blue()) / 2);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, element == PE_IndicatorRadioButton);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(edge);
        // Shrinking by one pixel on the right and bottom keeps a one-pixel pen inside the
        // indicator; the ellipse is inset half a pixel more so its antialiased stroke is not
        // clipped.
        const QRect r = option->rect.adjusted(0, 0, -1, -1);
        if (element == PE_IndicatorRadioButton)
            painter->drawEllipse(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
        else
            painter->drawRect(r);
        painter->restore();
    }
};

// The look the program started with, taken before the first sheet replaces it.
struct TDesktopLook {
    bool Saved = false;
    QString StyleName;
    QPalette Palette;
};

TDesktopLook &desktopLook()
{
    static TDesktopLook look;
    return look;
}

// Only the first call records anything, so moving from one sheet to another never overwrites the
// desktop look with a sheet's.
void saveDesktopLook()
{
    TDesktopLook &d = desktopLook();
    if (d.Saved)
        return;
    d.Saved = true;
    d.StyleName = QApplication::style() ? QApplication::style()->name() : QString();
    d.Palette = QApplication::palette();
}

// Maps the lower-case role names a sheet's palette uses to Qt roles; a role missing here cannot be
// set from a sheet.
const QList<std::pair<const char *, QPalette::ColorRole>> &roleNames()
{
    static const QList<std::pair<const char *, QPalette::ColorRole>> roles = {
        {"window", QPalette::Window},
        {"windowtext", QPalette::WindowText},
        {"base", QPalette::Base},
        {"alternatebase", QPalette::AlternateBase},
        {"text", QPalette::Text},
        {"button", QPalette::Button},
        {"buttontext", QPalette::ButtonText},
        {"brighttext", QPalette::BrightText},
        {"highlight", QPalette::Highlight},
        {"highlightedtext", QPalette::HighlightedText},
        {"light", QPalette::Light},
        {"midlight", QPalette::Midlight},
        {"mid", QPalette::Mid},
        {"dark", QPalette::Dark},
        {"shadow", QPalette::Shadow},
        {"link", QPalette::Link},
        {"linkvisited", QPalette::LinkVisited},
        {"tooltipbase", QPalette::ToolTipBase},
        {"tooltiptext", QPalette::ToolTipText},
        {"placeholdertext", QPalette::PlaceholderText},
    };
    return roles;
}

// The sheet's palette over the style's own, so roles it leaves out still fit together.
QPalette sheetPalette(const QMap<QString, TColor> &colors, const QPalette &start)
{
    QPalette p = start;
    for (const auto &[name, role] : roleNames()) {
        const auto it = colors.constFind(QLatin1String(name));
        if (it == colors.cend())
            continue;
        // A named colour fills the Active and Inactive groups; Disabled takes it too except for
        // the three text roles, which keep the starting palette's disabled colour unless the sheet
        // names disabledtext.
        p.setColor(QPalette::Active, role, ToQColor(it.value()));
        p.setColor(QPalette::Inactive, role, ToQColor(it.value()));
        if (role != QPalette::Text && role != QPalette::WindowText && role != QPalette::ButtonText)
            p.setColor(QPalette::Disabled, role, ToQColor(it.value()));
    }
    const auto disabled = colors.constFind(QStringLiteral("disabledtext"));
    if (disabled != colors.cend())
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            p.setColor(QPalette::Disabled, role, ToQColor(disabled.value()));
    return p;
}

// Two lower-case hex digits per channel: red 255, green 8, blue 0 give #ff0800.
QString css(TColor c)
{
    return QStringLiteral("#%1%2%3")
        .arg(ColorRed(c), 2, 16, QLatin1Char('0'))
        .arg(ColorGreen(c), 2, 16, QLatin1Char('0'))
        .arg(ColorBlue(c), 2, 16, QLatin1Char('0'));
}

} // namespace

QString OwnControlsSheet(const QString &styleName, const QPalette &palette)
{
    // The desktop's look gets no added rules, so its controls keep the platform style.
    if (IsWindowsStyleName(styleName))
        return QString();
    // The style's colour rules run over the palette's desktop colours, so the hint window,
    // splitter and track bars take colours derived from the palette in force.
    const TColorSet set = StyleColorSet(styleName, SystemColorsOf(palette));
    const TControlColors c =
        StyleControlColors(styleName, set, FromQColor(palette.color(QPalette::Button)),
                           FromQColor(palette.color(QPalette::Dark)), FromQColor(palette.color(QPalette::Base)),
                           FromQColor(palette.color(QPalette::Highlight)));
    QString out;
    // The hint window.
    out += QStringLiteral("\nQToolTip { color: %1; background-color: %2; border: 1px solid %3; padding: 3px; }\n")
               .arg(css(c.HintText), css(c.HintBackground1), css(c.HintBorder));
    // The splitter: its normal and hot colours.
    out += QStringLiteral("QSplitter::handle { background-color: %1; }\nQSplitter::handle:hover { background-color: %2; }\n")
               .arg(css(set[csSplitterNormal]), css(set[csSplitterHot]));
    // The track bars: track, progress, and a thumb 14 points high.
    out += QStringLiteral("QSlider::groove:horizontal { height: 4px; background: %1; border: 1px solid %2; border-radius: 2px; }\n"
                          "QSlider::sub-page:horizontal { background: %3; border: 1px solid %2; border-radius: 2px; }\n"
                          "QSlider::handle:horizontal { width: 10px; margin: -5px 0; background: %4; border: 1px solid %5;"
                          " border-radius: 3px; }\n"
                          "QSlider::handle:horizontal:hover { background: %6; border-color: %7; }\n")
               .arg(css(set[csTrackTrack]), css(set[csTrackBorder]), css(set[csTrackProgress]), css(set[csTrackThumb]),
                    css(set[csTrackThumbBorder]), css(set[csTrackThumbHot]), css(set[csTrackThumbHotBorder]));
    return out;
}

QColor ToQColor(TColor c)
{
    return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c));
}

TColor FromQColor(const QColor &c)
{
    return RGBColor(c.red(), c.green(), c.blue());
}

TSystemColors SystemColorsOf(const QPalette &p)
{
    TSystemColors s;
    s.Base = FromQColor(p.color(QPalette::Active, QPalette::Base));
    s.Text = FromQColor(p.color(QPalette::Active, QPalette::Text));
    s.Window = FromQColor(p.color(QPalette::Active, QPalette::Window));
    s.WindowText = FromQColor(p.color(QPalette::Active, QPalette::WindowText));
    s.Button = FromQColor(p.color(QPalette::Active, QPalette::Button));
    s.ButtonText = FromQColor(p.color(QPalette::Active, QPalette::ButtonText));
    s.Highlight = FromQColor(p.color(QPalette::Active, QPalette::Highlight));
    s.HighlightedText = FromQColor(p.color(QPalette::Active, QPalette::HighlightedText));
    s.InactiveHighlight = FromQColor(p.color(QPalette::Inactive, QPalette::Highlight));
    s.Mid = FromQColor(p.color(QPalette::Active, QPalette::Mid));
    s.Lines = FromQColor(p.color(QPalette::Active, QPalette::Base).darker(108));
    if (p.color(QPalette::Active, QPalette::Base).lightness() < 100)
        s.Lines = FromQColor(p.color(QPalette::Active, QPalette::Base).lighter(140));
    s.DisabledText = FromQColor(p.color(QPalette::Disabled, QPalette::Text));
    s.Link = FromQColor(p.color(QPalette::Active, QPalette::Link));
    return s;
}

// Reads the folder at once, so the list holds "Windows" and the usable sheets from the start.
TVisualStyles::TVisualStyles(const QString &directory) : m_directory(directory)
{
    GetStyles();
}

TVisualStyles::~TVisualStyles()
{
    // Only a sheet in force is undone; index 0 means the desktop look is already on.
    if (m_active.Index != 0)
        apply(0);
}

void TVisualStyles::ClearAll()
{
    m_list.clear();
    m_sheets.clear();
    // Index 0 is the desktop look, with an empty sheet entry so m_sheets stays as long as m_list.
    m_list << TVisualStyle{WindowsStyleName(), QString(), 0};
    m_sheets << TStyleSheetFile{};
    m_active = m_list.first();
}

void TVisualStyles::GetStyles()
{
    // Taken before ClearAll, which resets m_active to the desktop entry.
    const QString previous = m_active.Name;
    const bool wasStyled = m_active.Index != 0;
    ClearAll();
    m_rejected.clear();
    // An empty folder name would read the current folder.
    const QFileInfoList files =
        m_directory.isEmpty()
            ? QFileInfoList()
            : QDir(m_directory).entryInfoList({QStringLiteral("*.qss")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo &fi : files) {
        // The size is checked before opening, so an oversized file is never read.
        if (fi.size() > MaxStyleSheetSize) {
            m_rejected << fi.fileName() + QStringLiteral(": too large");
            continue;
        }
        QFile f(fi.absoluteFilePath());
        if (!f.open(QIODevice::ReadOnly)) {
            m_rejected << fi.fileName() + QStringLiteral(": cannot be read");
            continue;
        }
        // One byte past the limit is read, so a file that grew after the size check reaches
        // ReadStyleSheet longer than the limit instead of cut to it.
        const TStyleSheetFile sheet = ReadStyleSheet(f.read(MaxStyleSheetSize + 1));
        if (!sheet.Valid) {
            m_rejected << fi.fileName() + QStringLiteral(": ") + sheet.Problem;
            continue;
        }
        // Two files of one name: the first in name order is the style.
        if (GetStyleIndex(sheet.Name) >= 0) {
            m_rejected << fi.fileName() + QStringLiteral(": the name is taken");
            continue;
        }
        m_list << TVisualStyle{sheet.Name, fi.absoluteFilePath(), int(m_list.size())};
        m_sheets << sheet;
    }
    // The look in force stays when its style is still there; else the desktop's returns.
    const int kept = GetStyleIndex(previous);
    // Index 0 is skipped because ClearAll already made the desktop entry active. When a styled
    // look's file vanished or turned invalid, apply(0) restores the desktop so no unlisted sheet
    // stays in force.
    if (kept > 0)
        m_active = m_list.at(kept);
    else if (wasStyled)
        apply(0);
}

int TVisualStyles::GetStyleIndex(const QString &name) const
{
    // Linear and case-insensitive, so "Dark" and "dark" are one name; the first match wins.
    for (int i = 0; i < m_list.size(); ++i)
        if (m_list.at(i).Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList TVisualStyles::names() const
{
    QStringList out;
    for (const TVisualStyle &s : m_list)
        out << s.Name;
    return out;
}

QString TVisualStyles::AsText() const
{
    QString out;
    for (const TVisualStyle &s : m_list)
        out += QStringLiteral("%1 = %2\n").arg(s.Index).arg(s.Name);
    return out;
}

bool TVisualStyles::SetStyle(const QString &name)
{
    const int i = GetStyleIndex(name);
    if (i < 0)
        return false;
    apply(i);
    return true;
}

void TVisualStyles::SetNextStyle()
{
    // Wraps after the last sheet: with three entries and index 2 active, (2 + 1) % 3 gives 0, the
    // desktop look.
    if (!m_list.isEmpty())
        apply((m_active.Index + 1) % int(m_list.size()));
}

void TVisualStyles::SetWindowsStyle()
{
    apply(0);
}

void TVisualStyles::apply(int index)
{
    // m_changingStyle makes a call that arrives while a switch is under way return at once instead
    // of starting a second switch.
    if (m_changingStyle || index < 0 || index >= m_list.size())
        return;
    m_changingStyle = true;
    // Null under a plain QCoreApplication; the style is then only recorded as active, without
    // touching any widget.
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (app) {
        if (index == 0) {
            // Back to the desktop's look, if it was ever left.
            const TDesktopLook &d = desktopLook();
            // Without a saved look no sheet was ever applied, so nothing is restored. If the saved
            // name is unknown, QStyleFactory::create returns null and the current style stays, but
            // the palette is still put back.
            if (d.Saved) {
                app->setStyleSheet(QString());
                if (QStyle *s = QStyleFactory::create(d.StyleName))
                    QApplication::setStyle(s);
                QApplication::setPalette(d.Palette);
            }
        } else {
            saveDesktopLook();
            // Sheets are written for Fusion, which draws every control from the palette.
            QApplication::setStyle(new TSheetBaseStyle);
            const TStyleSheetFile &sheet = m_sheets.at(index);
            // The base is the new style's standard palette, not the current one, so a previous
            // sheet's colours do not carry into roles this sheet leaves out.
            const QPalette palette = sheetPalette(sheet.Palette, QApplication::style()->standardPalette());
            QApplication::setPalette(palette);
            // The program's own controls in the colours of the style's family.
            app->setStyleSheet(sheet.Sheet + OwnControlsSheet(m_list.at(index).Name, palette));
        }
    }
    m_active = m_list.at(index);
    // Controls that paint themselves read the style in force from here.
    if (app)
        app->setProperty(ActiveStyleProperty, m_active.Name);
    m_changingStyle = false;
}

QIcon DimmedIcon(const QIcon &icon)
{
    if (icon.isNull())
        return icon;
    QIcon out;
    QList<QSize> sizes = icon.availableSizes();
    // Scalable pictures report no sizes: the sizes the toolbars and menus ask for.
    for (const QSize &s : {QSize(16, 16), QSize(20, 20), QSize(22, 22), QSize(24, 24), QSize(32, 32)})
        if (!sizes.contains(s))
            sizes << s;
    for (const QSize &size : std::as_const(sizes)) {
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
            // Each size and mode is rendered on its own, so the icon's own disabled and selected
            // pictures are dimmed too instead of derived from the dimmed normal one.
            QImage img = icon.pixmap(size, mode).toImage().convertToFormat(QImage::Format_ARGB32);
            if (img.isNull())
                continue;
            for (int y = 0; y < img.height(); ++y) {
                auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
                for (int x = 0; x < img.width(); ++x) {
                    int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
                    const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
                    // Dark grey strokes would vanish on a dark toolbar: their lightness is
                    // mirrored, their tint kept. Coloured parts stay as drawn.
                    if (hi - lo < 48 && hi < 128) {
                        // The shift maps the lightest channel to 255 - lo and the darkest to 255 -
                        // hi: grey 60,60,60 becomes 195,195,195, and a bluish 40,50,70 becomes
                        // 185,195,215, keeping its blue cast.
                        const int shift = 255 - hi - lo;
                        r += shift;
                        g += shift;
                        b += shift;
                    }
                    line[x] = qRgba(r, g, b, DimmedAlpha(qAlpha(line[x])));
                }
            }
            out.addPixmap(QPixmap::fromImage(img), mode);
        }
    }
    return out;
}

void SetActionIconsDimmed(const QList<QAction *> &actions, bool dimmed)
{
    static const char *normalKey = "wlNormalIcon";
    for (QAction *a : actions) {
        if (!a)
            continue;
        // The first call stores the undimmed icon on the action and every later call starts from
        // it, so dimming twice never dims a dimmed picture and undimming brings back the original.
        const QVariant kept = a->property(normalKey);
        const QIcon normal = kept.isValid() ? kept.value<QIcon>() : a->icon();
        if (normal.isNull())
            continue;
        if (!kept.isValid())
            a->setProperty(normalKey, QVariant::fromValue(normal));
        a->setIcon(dimmed ? DimmedIcon(normal) : normal);
    }
}
