#pragma once

// The visual styles: "Windows" (the desktop's own look) and the Qt style sheets found
// in the styles folder. Switching applies the sheet and its palette to the whole
// application, so every window follows at once.

#include "core/settings/VisualStyleRules.h"

#include <QIcon>
#include <QList>
#include <QPalette>
#include <QString>
#include <QStringList>

class QAction;

struct TVisualStyle {
    QString Name;
    QString FileName; // empty for "Windows"
    int Index = 0;
};

class TVisualStyles
{
public:
    explicit TVisualStyles(const QString &directory);
    // Leaves the application in the desktop's look again.
    ~TVisualStyles();
    TVisualStyles(const TVisualStyles &) = delete;
    TVisualStyles &operator=(const TVisualStyles &) = delete;

    QString Directory() const { return m_directory; }
    bool WindowsStyleFirst() const { return true; }
    int Count() const { return int(m_list.size()); }
    TVisualStyle ActiveStyle() const { return m_active; }

    // Reads the folder again: "Windows" first, then every usable sheet in name order.
    // Files that are empty, binary, undecodable or broken are left out.
    void GetStyles();
    // Switches to the named style (case-insensitive); false and nothing changes when
    // there is no such style.
    bool SetStyle(const QString &name);
    bool setActiveStyle(const QString &name) { return SetStyle(name); }
    int GetStyleIndex(const QString &name) const;
    void SetNextStyle();
    void SetWindowsStyle();
    void ClearAll();
    QStringList names() const;
    // Names and positions, one a line, for diagnostics.
    QString AsText() const;
    // Files passed over by the last reading, with the reason.
    QStringList rejected() const { return m_rejected; }

private:
    void apply(int index);

    QString m_directory;
    QList<TVisualStyle> m_list;
    QList<TStyleSheetFile> m_sheets; // parallel to m_list; empty for "Windows"
    QStringList m_rejected;
    TVisualStyle m_active;
    bool m_changingStyle = false;
};

// Rules for the program's own controls in a style (hint window, splitter, track bars),
// added to the style's sheet; empty for the Windows style, which keeps the desktop's.
QString OwnControlsSheet(const QString &styleName, const QPalette &palette);

// The desktop colours a palette gives, for the colour rules.
TSystemColors SystemColorsOf(const QPalette &palette);
QColor ToQColor(TColor c);
TColor FromQColor(const QColor &c);

// The icon as dark styles show it: every pixel's alpha lowered, and dark grey strokes
// made light so they still show on a dark background.
QIcon DimmedIcon(const QIcon &icon);
// Dark styles dim the actions' icons; the undimmed picture is kept on the action so a
// light style brings it back.
void SetActionIconsDimmed(const QList<QAction *> &actions, bool dimmed);
