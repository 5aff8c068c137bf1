#pragma once

// The file list on screen: a table over TFileListModel with a row indicator, a check
// box column, a footer strip that follows the columns, movable rows and columns, and
// the header and list context menus (signalled; the main window owns the menus).

#include "core/filelist/FileListRecords.h"
#include "core/settings/VisualStyleRules.h"

#include <QList>
#include <QTableView>
#include <QWidget>

#include <functional>

class QTimer;
class TFileListModel;
class TFooterStrip;
struct TMainSettings;

class TFileGridView : public QTableView
{
    Q_OBJECT
public:
    explicit TFileGridView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    void setRowMovingAllowed(bool allowed);
    bool rowMovingAllowed() const { return m_rowMoving; }
    TFileListModel *listModel() const;

    // The hint shown in the empty list.
    void setPlaceholderText(const QString &text);
    QString placeholderText() const { return m_placeholder; }

    // Space: the selected rows all take the opposite of the current row's check box.
    // False when there is no current row.
    bool toggleCheckedRows();

Q_SIGNALS:
    // The user moved rows by dragging: the list is no longer in its sorted order.
    void rowsDragged();

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    int dropRowAt(const QPoint &pos) const;
    void paintPlaceholder();
    void updateScrollBarPolicy();
    bool m_rowMoving = true;
    QString m_placeholder;
    int m_dropRow = -1;
};

class TFileGrid : public QWidget
{
    Q_OBJECT
public:
    explicit TFileGrid(QWidget *parent = nullptr);
    ~TFileGrid() override;

    void setModel(TFileListModel *model);
    TFileListModel *model() const { return m_model; }
    TFileGridView *view() const { return m_view; }
    QWidget *footer() const;

    // Grid lines, row indicator, footer, row height, row and column moving, list font.
    void applyLook(const TMainSettings &s);
    // Puts the look back into s (the options window may have changed it).
    void storeLook(TMainSettings &s) const;

    // Position (display order), width and visibility of every column.
    QList<TColumnInfo> columnLayout() const;
    void applyColumnLayout(const QList<TColumnInfo> &layout);

    bool isColumnVisible(int col) const;
    void setColumnVisible(int col, bool visible);

    // Picture of an icon index (file-type icons); none by default.
    void setIconProvider(std::function<QIcon(int)> provider);
    QIcon iconFor(int index) const;

    // Left edge of a column on the footer strip, for alignment checks.
    int footerCellLeft(int col) const;

    // Width a column needs to show its caption whole, sort indicator included.
    int captionFitWidth(int col) const;

    // The visual style's colour set for rows, header and footer; nullptr follows the
    // palette (the desktop's look).
    void setStyleColors(const TColorSet *set, bool darkStyle);
    const TColorSet &styleColors() const { return m_colors; }
    bool hasStyleColors() const { return m_ownColors; }
    bool isDarkStyle() const { return m_darkStyle; }
    // Colours of one cell as the list paints it.
    TRowLook rowLook(const TRowState &state) const;

Q_SIGNALS:
    void headerMenuRequested(const QPoint &globalPos);
    void listMenuRequested(const QPoint &globalPos);

private:
    TFileListModel *m_model = nullptr;
    TFileGridView *m_view;
    TFooterStrip *m_footer;
    void fitDefaultWidths();
    int contentFitWidth(int col) const;
    void scheduleFit();
    QList<int> m_hiddenWidths;
    QList<int> m_defaultWidths; // designed widths, widened to fit the captions
    QTimer *m_fitTimer = nullptr;
    std::function<QIcon(int)> m_iconProvider;
    TColorSet m_colors{};
    bool m_ownColors = false; // a style's set, not the palette's
    bool m_darkStyle = false;

protected:
    void changeEvent(QEvent *event) override;
};
