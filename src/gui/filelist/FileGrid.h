#pragma once

// The file list on screen: a table over TFileListModel with a row indicator, a check
// box column, a footer strip that follows the columns, movable rows and columns, and
// the header and list context menus (signalled; the main window owns the menus).

#include "core/filelist/FileListRecords.h"

#include <QList>
#include <QTableView>
#include <QWidget>

#include <functional>

class TFileListModel;
class TFooterStrip;
struct TMainSettings;

class TFileGridView : public QTableView
{
    Q_OBJECT
public:
    explicit TFileGridView(QWidget *parent = nullptr);

    void setRowMovingAllowed(bool allowed);
    bool rowMovingAllowed() const { return m_rowMoving; }
    TFileListModel *listModel() const;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    int dropRowAt(const QPoint &pos) const;
    bool m_rowMoving = true;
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

Q_SIGNALS:
    void headerMenuRequested(const QPoint &globalPos);
    void listMenuRequested(const QPoint &globalPos);

private:
    TFileListModel *m_model = nullptr;
    TFileGridView *m_view;
    TFooterStrip *m_footer;
    QList<int> m_hiddenWidths;
    std::function<QIcon(int)> m_iconProvider;
};
