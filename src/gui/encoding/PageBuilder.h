#pragma once

// Makes the panel's widgets from the rows of PanelRows: each control with its caption,
// laid out in a form (encoder pages, their groups and sub-pages included), bound to
// its field through the binder and listed under its enabling rule.

#include "gui/encoding/PanelRows.h"

#include <QHash>
#include <QList>
#include <QWidget>

class QFormLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class TPanelBinder;

class TPageBuilder
{
public:
    explicit TPageBuilder(TPanelBinder *binder);

    // One control and the widgets that come with it.
    struct TControl {
        QWidget *Widget = nullptr;  // the control itself
        QWidget *Caption = nullptr; // its label, when the row has one
        QWidget *Field = nullptr;   // what the form shows beside the caption
    };
    // Makes, names and binds one control row (not a container).
    TControl make(const TPanelRow &row);

    // Makes the rows and adds them to form; Page rows start pages added to pages.
    void build(const QList<TPanelRow> &rows, QFormLayout *form, QStackedWidget *pages = nullptr);

    // A widget made from a row or a container row, by object name.
    QWidget *widget(const char *name) const { return m_named.value(QString::fromLatin1(name)); }
    template <typename T>
    T *find(const char *name) const
    {
        return qobject_cast<T *>(widget(name));
    }

    // Controls (with their labels) governed by the enabling rules.
    const QHash<TPanelControl, QList<QWidget *>> &governed() const { return m_governed; }
    const QHash<TEncoderPage, QWidget *> &pages() const { return m_pages; }
    const QHash<TEncoderPage, QPushButton *> &defaultButtons() const { return m_defaultButtons; }

    // The forms of the panel: labels on the left, rows wrapped when long.
    static QFormLayout *newForm(QWidget *w);

private:
    QLabel *caption(TCaption text);
    void name(QWidget *w, const QString &objectName);
    void place(const TPanelRow &row, const TControl &c, QFormLayout *form);
    QFormLayout *newPage(const TPanelRow &row, QStackedWidget *pages);

    TPanelBinder *m_b;
    QHash<QString, QWidget *> m_named;
    QHash<TPanelControl, QList<QWidget *>> m_governed;
    QHash<TEncoderPage, QWidget *> m_pages;
    QHash<TEncoderPage, QPushButton *> m_defaultButtons;
    QWidget *m_pendingLabel = nullptr; // a check box waiting for the control it labels
};
