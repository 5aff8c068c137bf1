/*
 * Maps each TAppIcon to an icon: the current freedesktop theme's icon when it has the named one,
 * otherwise an SVG bundled in the Qt resources. init registers the bundled resources and, when Qt
 * reports no real theme, picks the first installed one from a fixed list. It should run before any
 * lookup. Lookups go through def(), which reads a table indexed by the enum's numeric value.
 */
#include "gui/appearance/AppIcons.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

#include <array>

// Kept outside any namespace because Q_INIT_RESOURCE cannot be used inside one.
static void initIconResources()
{
    Q_INIT_RESOURCE(wavelore_icons);
}

namespace {

// Rows are found by position, not by id, so the table's order must match the enum's order row for
// row.
struct IconDef {
    TAppIcon id;
    const char *theme;   // freedesktop icon name, or nullptr
    const char *bundled; // file in the shipped pictures
};

// clang-format off
constexpr std::array<IconDef, size_t(TAppIcon::Count)> kIcons = {{
    {TAppIcon::App,             nullptr,                  "wavelore"},
    {TAppIcon::AddFiles,        "list-add",               "list-add"},
    {TAppIcon::AddFolder,       "folder-new",             "folder-new"},
    {TAppIcon::Remove,          "list-remove",            "list-remove"},
    {TAppIcon::Convert,         "system-run",             "system-run"},
    {TAppIcon::Play,            "media-playback-start",   "media-playback-start"},
    {TAppIcon::FileInfo,        "document-properties",    "document-properties"},
    {TAppIcon::Options,         "preferences-system",     "preferences-system"},
    {TAppIcon::HomePage,        "go-home",                "go-home"},
    {TAppIcon::Facebook,        nullptr,                  "facebook"},
    {TAppIcon::Twitter,         nullptr,                  "twitter"},
    {TAppIcon::StayOnTop,       "window-pin",             "window-pin"},
    {TAppIcon::Exit,            "application-exit",       "application-exit"},
    {TAppIcon::Help,            "help-contents",          "help-contents"},
    {TAppIcon::About,           "help-about",             "help-about"},
    {TAppIcon::CheckUpdate,     "system-software-update", "system-software-update"},
    {TAppIcon::SaveBat,         "document-save",          "document-save"},
    {TAppIcon::LoadFileList,    "document-open",          "document-open"},
    {TAppIcon::SaveFileList,    "document-save-as",       "document-save-as"},
    {TAppIcon::CheckAll,        nullptr,                  "wl-check-all"},
    {TAppIcon::UncheckAll,      nullptr,                  "wl-uncheck-all"},
    {TAppIcon::Invert,          nullptr,                  "wl-invert"},
    {TAppIcon::CheckSelected,   nullptr,                  "wl-check-selected"},
    {TAppIcon::UncheckSelected, nullptr,                  "wl-uncheck-selected"},
    {TAppIcon::ClearList,       "edit-clear",             "edit-clear"},
    {TAppIcon::Renumber,        "view-sort-ascending",    "view-sort-ascending"},
    {TAppIcon::ExploreDir,      "folder-open",            "folder-open"},
    {TAppIcon::Properties,      "document-properties",    "document-properties"},
    {TAppIcon::ProgressWindow,  "utilities-system-monitor", "utilities-system-monitor"},
    {TAppIcon::Errors,          "dialog-error",           "dialog-error"},
    {TAppIcon::CmdLine,         "utilities-terminal",     "utilities-terminal"},
    {TAppIcon::ToolsInfo,       "applications-utilities", "applications-utilities"},
    {TAppIcon::LoadProfile,     "document-open",          "document-open"},
    {TAppIcon::SaveProfile,     "document-save",          "document-save"},
    {TAppIcon::SetDefaults,     "document-revert",        "document-revert"},
    {TAppIcon::CheckBoxHeader,  nullptr,                  "wl-checkbox-header"},
    {TAppIcon::ExpandAll,       nullptr,                  "wl-expand-all"},
    {TAppIcon::CollapseAll,     nullptr,                  "wl-collapse-all"},
}};
// clang-format on

const IconDef &def(TAppIcon which)
{
    const auto i = size_t(which);
    // An out-of-range value, such as TAppIcon::Count, falls back to row 0, the application icon,
    // so at() never throws.
    return kIcons.at(i < kIcons.size() ? i : 0);
}

// A theme counts as installed when some search path holds a folder of that name with an
// index.theme file inside.
bool themeInstalled(const QString &name)
{
    for (const QString &dir : QIcon::themeSearchPaths())
        if (QFileInfo::exists(dir + QLatin1Char('/') + name + QStringLiteral("/index.theme")))
            return true;
    return false;
}

} // namespace

namespace AppIcons {

void init()
{
    initIconResources();
    // Without a desktop Qt reports no theme (or only the bare "hicolor" base), and
    // every lookup would fall back; a present freedesktop theme looks more at home.
    const QString current = QIcon::themeName();
    // A theme the desktop already set is kept as it is; only an empty or bare "hicolor" theme is
    // replaced.
    if (current.isEmpty() || current == QLatin1String("hicolor")) {
        // The candidates are tried in this order, and the first one installed becomes the theme.
        for (const char *candidate : {"Adwaita", "breeze", "Papirus", "gnome", "oxygen", "Tango"}) {
            if (themeInstalled(QString::fromLatin1(candidate))) {
                QIcon::setThemeName(QString::fromLatin1(candidate));
                break;
            }
        }
    }
}

QString bundledPath(TAppIcon which)
{
    // For example, AddFiles gives ":/icons/list-add.svg".
    return QStringLiteral(":/icons/%1.svg").arg(QLatin1String(def(which).bundled));
}

QIcon bundled(TAppIcon which)
{
    return QIcon(bundledPath(which));
}

QString themeName(TAppIcon which)
{
    const char *name = def(which).theme;
    // An entry without a theme name gives an empty string, which icon() treats as no theme icon.
    return name ? QString::fromLatin1(name) : QString();
}

QIcon icon(TAppIcon which)
{
    const QString name = themeName(which);
    // Entries without a theme name, and names the current theme lacks, always get the bundled
    // picture.
    if (!name.isEmpty() && QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    return bundled(which);
}

void setIcons(std::initializer_list<std::pair<QAction *, TAppIcon>> actions)
{
    // Each action gets its icon through icon(), so the theme is preferred here as well.
    for (const auto &[action, which] : actions)
        action->setIcon(icon(which));
}

} // namespace AppIcons
