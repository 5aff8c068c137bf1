#pragma once

// Commands are created the same way by every feature that owns some, and the menus
// that show them get their keyboard mnemonics the same way.

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;
class QWidget;

// A command named for its handler, with its shortcut. It is added to owner, so the
// shortcut works whether or not a menu shows the command. Disabled until its work
// enables it.
QAction *MakeAction(QWidget *owner, const char *name, const QString &shortcut = QString(), bool enabled = false);

// The caption, a tooltip without "..." and the toolbar text (buttonText, or the caption
// without "...").
void SetActionTexts(QAction *a, const QString &text, const QString &buttonText = QString());

// Menu texts with mnemonics ("&File"). texts holds one text per command; menus lists,
// for each menu, the commands it shows as indices into texts (a command may be shown by
// several menus). A text whose "&" marks a letter or digit keeps that mnemonic. Any
// other gets an "&" before its first letter not yet taken in a menu that shows it,
// letters compared regardless of case, menus and their commands taken in order; when
// every letter is taken it gets none. An "&" that marks nothing ("Tom & Jerry") is
// doubled so that it is shown. Texts of commands in no menu are only escaped.
QStringList AssignMnemonics(const QStringList &texts, const QList<QList<int>> &menus);
// The same for the texts of one menu.
QStringList AssignMnemonics(const QStringList &texts);

// Keeps mnemonics on a menu bar's or pop-up menu's commands and on those of their
// submenus, with one set of letters per menu: whenever a command's text is set afresh
// (a language switch, a caption that follows the selection) or a command comes or
// goes, the mnemonics are assigned again from the texts as they were set.
class TMenuMnemonics : public QObject
{
    Q_OBJECT
public:
    explicit TMenuMnemonics(QObject *parent = nullptr);

    // A QMenuBar or a QMenu; its submenus are followed.
    void addMenu(QWidget *menu);

    // While held, changes are only noted; release assigns once for all of them.
    void hold();
    void release();

    // The text of a as it was set, without the mnemonic this object gave it.
    QString plainText(const QAction *a) const;

    void assign();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QPointer<QWidget>> m_roots;
    QHash<const QAction *, QString> m_set;   // the text as its owner set it
    QHash<const QAction *, QString> m_shown; // the text with the mnemonic given
    int m_held = 0;
    bool m_dirty = false;
    bool m_assigning = false;
};
