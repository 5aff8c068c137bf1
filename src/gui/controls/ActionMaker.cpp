/*
 * Creates actions and gives menu texts keyboard mnemonics that do not clash within a menu.
 * AssignMnemonics works on plain strings: letters already marked with "&" are kept and reserved,
 * then each unmarked text takes its first letter free in every menu that shows it. TMenuMnemonics
 * applies this to live menus, gathering the registered menus and their submenus, writing the
 * results back and remembering each action's text before and after.
 */
#include "gui/controls/ActionMaker.h"

#include <QAction>
#include <QActionEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QSet>
#include <QWidget>

QAction *MakeAction(QWidget *owner, const char *name, const QString &shortcut, bool enabled)
{
    // Parented to the owner, which deletes it, and added to it so its shortcut works there.
    auto *a = new QAction(owner);
    a->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty())
        a->setShortcut(QKeySequence(shortcut));
    a->setEnabled(enabled);
    owner->addAction(a);
    return a;
}

void SetActionTexts(QAction *a, const QString &text, const QString &buttonText)
{
    // "Open..." stays so in menus, while the tooltip and, unless buttonText is given, the button
    // text read "Open".
    const QString plain = QString(text).remove(QStringLiteral("..."));
    a->setText(text);
    a->setToolTip(plain);
    a->setIconText(buttonText.isEmpty() ? plain : buttonText);
}

namespace {

struct TMenuText {
    QString text;  // every "&" that marks nothing doubled
    QChar letter;  // the mnemonic the text holds, in lower case; null when none
};

TMenuText parseMenuText(const QString &in)
{
    TMenuText out;
    out.text.reserve(in.size() + 2);
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in.at(i);
        if (c != QLatin1Char('&')) {
            out.text += c;
            continue;
        }
        // "Save && Exit" keeps its literal ampersand; "&File" marks f; an "&" before a space,
        // punctuation or the end is doubled so it shows as text. Only the first marked letter
        // becomes the mnemonic.
        const QChar next = i + 1 < in.size() ? in.at(i + 1) : QChar();
        if (next == QLatin1Char('&')) {
            out.text += QLatin1String("&&");
            ++i;
        } else if (next.isLetterOrNumber()) {
            out.text += c;
            if (out.letter.isNull())
                out.letter = next.toLower();
        } else {
            out.text += QLatin1String("&&");
        }
    }
    return out;
}

} // namespace

QStringList AssignMnemonics(const QStringList &texts, const QList<QList<int>> &menus)
{
    QList<TMenuText> parsed;
    parsed.reserve(texts.size());
    for (const QString &t : texts)
        parsed << parseMenuText(t);

    // Which menus show each text, and the letters each menu has given away.
    QList<QList<int>> shownIn(texts.size());
    for (int m = 0; m < menus.size(); ++m)
        for (int i : menus.at(m))
            if (i >= 0 && i < texts.size() && !shownIn[i].contains(m))
                shownIn[i] << m;
    QList<QSet<QChar>> taken(menus.size());
    // Letters marked in the input are reserved first in every menu showing the text, so automatic
    // picks never take them.
    for (int i = 0; i < parsed.size(); ++i)
        if (!parsed.at(i).letter.isNull())
            for (int m : std::as_const(shownIn.at(i)))
                taken[m].insert(parsed.at(i).letter);

    QList<bool> done(texts.size(), false);
    for (const QList<int> &menu : menus) {
        for (int i : menu) {
            // A text in several menus is handled once, at its first appearance in menu order, and
            // its pick must be free in all of them.
            if (i < 0 || i >= texts.size() || done.at(i))
                continue;
            done[i] = true;
            TMenuText &t = parsed[i];
            if (!t.letter.isNull())
                continue;
            // Takes the first letter free everywhere: "&Open" and "Options" in one menu give
            // "O&ptions". With no letter free the text stays without a mnemonic.
            for (qsizetype pos = 0; pos < t.text.size(); ++pos) {
                const QChar c = t.text.at(pos);
                if (!c.isLetter())
                    continue;
                const QChar letter = c.toLower();
                bool free = true;
                for (int m : std::as_const(shownIn.at(i)))
                    free = free && !taken.at(m).contains(letter);
                if (!free)
                    continue;
                t.text.insert(pos, QLatin1Char('&'));
                t.letter = letter;
                for (int m : std::as_const(shownIn.at(i)))
                    taken[m].insert(letter);
                break;
            }
        }
    }

    QStringList out;
    out.reserve(parsed.size());
    for (const TMenuText &t : std::as_const(parsed))
        out << t.text;
    return out;
}

QStringList AssignMnemonics(const QStringList &texts)
{
    QList<int> all(texts.size());
    for (int i = 0; i < int(texts.size()); ++i)
        all[i] = i;
    return AssignMnemonics(texts, {all});
}

TMenuMnemonics::TMenuMnemonics(QObject *parent) : QObject(parent)
{
}

void TMenuMnemonics::addMenu(QWidget *menu)
{
    if (!menu || m_roots.contains(menu))
        return;
    m_roots << menu;
    assign();
}

void TMenuMnemonics::hold()
{
    ++m_held;
}

void TMenuMnemonics::release()
{
    // Holds nest; only the last release assigns, and only if a change was asked for meanwhile.
    if (m_held > 0 && --m_held == 0 && m_dirty)
        assign();
}

QString TMenuMnemonics::plainText(const QAction *a) const
{
    if (!a)
        return QString();
    const auto shown = m_shown.constFind(a);
    // While the action still shows the text given here, its stored pre-mnemonic text is returned;
    // once another text was set, that text counts as the new plain one.
    if (shown != m_shown.cend() && *shown == a->text())
        return m_set.value(a);
    return a->text();
}

void TMenuMnemonics::assign()
{
    if (m_held > 0) {
        m_dirty = true;
        return;
    }
    m_dirty = false;
    // m_assigning stays true until return, so eventFilter ignores the ActionChanged events that
    // setText below raises.
    const QScopedValueRollback<bool> guard(m_assigning, true);

    // Every menu once, each followed by its submenus.
    QList<QWidget *> menus;
    QList<QWidget *> pending;
    for (const QPointer<QWidget> &root : std::as_const(m_roots))
        if (root)
            pending << root;
    while (!pending.isEmpty()) {
        QWidget *menu = pending.takeFirst();
        // A menu reached twice, or through a cycle, is visited once; submenus go to the front of
        // the queue, giving a depth-first order.
        if (menus.contains(menu))
            continue;
        menus << menu;
        menu->installEventFilter(this);
        QList<QWidget *> subs;
        for (QAction *a : menu->actions())
            if (a->menu())
                subs << a->menu();
        pending = subs + pending;
    }

    QList<QAction *> actions;
    QHash<QAction *, int> index;
    QList<QList<int>> items;
    for (QWidget *menu : std::as_const(menus)) {
        QList<int> list;
        for (QAction *a : menu->actions()) {
            if (a->isSeparator())
                continue;
            // An action shown in several menus gets one index, so one text serves all of them.
            if (!index.contains(a)) {
                index.insert(a, int(actions.size()));
                actions << a;
            }
            list << index.value(a);
        }
        items << list;
    }

    QStringList texts;
    for (QAction *a : std::as_const(actions))
        texts << plainText(a);
    const QStringList shown = AssignMnemonics(texts, items);

    QHash<const QAction *, QString> set, given;
    for (int i = 0; i < int(actions.size()); ++i) {
        QAction *a = actions.at(i);
        set.insert(a, texts.at(i));
        given.insert(a, shown.at(i));
        if (a->text() != shown.at(i))
            a->setText(shown.at(i));
    }
    m_set = set;
    m_shown = given;
}

bool TMenuMnemonics::eventFilter(QObject *watched, QEvent *event)
{
    if (m_assigning)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    // An added or removed action changes which letters are free, so all menus are reassigned.
    case QEvent::ActionAdded:
    case QEvent::ActionRemoved:
        assign();
        break;
    case QEvent::ActionChanged: {
        const QAction *a = static_cast<QActionEvent *>(event)->action();
        // Only a text set afresh needs new mnemonics, not a change of state.
        if (a && m_shown.value(a) != a->text())
            assign();
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
