#pragma once

// The Additional settings section: the after-conversion action, the time range, the
// user's own FFmpeg parameters (CL1, CL2) and the order of the parameter parts.

#include "core/encoding/EnablingRules.h"

#include <QComboBox>
#include <QHash>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QSpinBox;
class TPanelBinder;

// Colours of FFmpeg parameters typed by the user: option names, quoted text, numbers
// and comments from "#" to the end of the line.
class TParamsHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    enum Kind { Option, Quoted, Number, Comment };
    explicit TParamsHighlighter(QTextDocument *doc, bool dark = false);
    void setDark(bool dark);
    QTextCharFormat format(Kind k) const { return m_formats.value(k); }

protected:
    void highlightBlock(const QString &text) override;

private:
    QHash<int, QTextCharFormat> m_formats;
};

// Colours of the two editors' panels, by style darkness.
struct TUserParamsColors {
    QColor Background;
    QColor Label;
};
TUserParamsColors UserParamsColors(int memo, bool dark); // memo 1 or 2

// The list of the six parameter orders, each row painted as three cells.
class TParamOrderCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit TParamOrderCombo(QWidget *parent = nullptr);
    void setDark(bool dark);
    bool isDark() const { return m_dark; }
    // Background and text of a cell naming a part ("A", "CL1", "CL2").
    std::pair<QColor, QColor> cellColors(const QString &part) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    friend class TParamOrderDelegate;
    void paintRow(QPainter *p, const QRect &r, int row, bool selected) const;
    bool m_dark = false;
};

class TAdditionalSection : public QWidget
{
    Q_OBJECT
public:
    TAdditionalSection(TPanelBinder *binder, int *afterConversion, QWidget *parent = nullptr);

    QComboBox *cbAfterConversion;
    QCheckBox *chTimeStart;
    QCheckBox *chTimeEnd;
    QPlainTextEdit *memoCL1;
    QPlainTextEdit *memoCL2;
    TParamOrderCombo *cbParamOrder;

    const QHash<TPanelControl, QList<QWidget *>> &governed() const { return m_governed; }
    void refreshAfterConversion();
    void setDark(bool dark);

Q_SIGNALS:
    void afterConversionChanged(int index);

private:
    QWidget *memoPanel(int memo, QPlainTextEdit *&edit, QLabel *&caption);

    TPanelBinder *m_b;
    int *m_afterConversion;
    QHash<TPanelControl, QList<QWidget *>> m_governed;
    QList<QWidget *> m_memoPanels;
    QList<QLabel *> m_memoCaptions;
    QList<TParamsHighlighter *> m_highlighters;
};
