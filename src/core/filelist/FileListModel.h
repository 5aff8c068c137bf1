#pragma once

// The rows of the file list. Each cell keeps its value (numbers stay numbers); the
// text shown is derived from the value by the column's display rule.

#include "core/filelist/FileListColumns.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <array>

class TFileListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Roles {
        ValueRole = Qt::UserRole + 1, // the cell's stored value
        BoldRole,                     // bool: the cell is drawn bold
        RowCheckedRole,               // bool: the row's check box is set
    };

    using Row = std::array<QVariant, FileListColumnCount>;
    static constexpr int ChapterIndent = 8; // blanks before a chapter row's file name

    explicit TFileListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool moveRows(const QModelIndex &sourceParent, int sourceRow, int count, const QModelIndex &destinationParent,
                  int destinationChild) override;
    // Sorts by the column's kind: numbers by value, texts alphabetically ignoring case,
    // check boxes unchecked first. Rows with equal keys keep their order, and chapter
    // rows stay below their file in their own order. An invalid column ends the sort
    // without moving rows.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Moves the given rows, in their present order, before the row that is now at
    // destination (rowCount() puts them at the end). False when nothing moves.
    bool moveRowsTo(QList<int> rows, int destination);

    int appendRow(); // index of the new, empty row
    int appendRow(const Row &cells);
    // A file's row and its chapter rows: at the end, or in their place while the list is
    // sorted. Returns the index of the first row.
    int appendBlock(const QList<Row> &rows);
    void clear();

    QVariant value(int row, int col) const;
    void setValue(int row, int col, const QVariant &value);
    bool isChecked(int row) const;
    void setChecked(int row, bool checked);
    bool isValidRow(int row) const { return row >= 0 && row < int(m_rows.size()); }
    bool isChapterRow(int row) const;
    int checkedCount() const;

    // Texts from the string table: headers in column order, and "Yes" and "AVG".
    void setTexts(const QStringList &headers, const QString &yesText, const QString &averageShort);

    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // The footer totals (empty while the list is empty).
    void ClearFooter();
    void CalcFooter();
    QString footerText(int col) const;

    // -1, 0, 1 as a sorts before, with, after b in the column.
    static int compareCells(int column, const QVariant &a, const QVariant &b);

Q_SIGNALS:
    void footerChanged();

private:
    QString fileOfRow(int row) const;
    // First row of each file with its chapter rows.
    QList<int> blockStarts() const;
    QString displayText(int row, int col) const;
    void reorder(const QList<int> &newOrder); // newOrder[i] = old row shown at i

    QList<Row> m_rows;
    QStringList m_headers;
    QHash<quint64, QVariant> m_headerExtras; // (section, role) -> value set from outside
    QString m_yesText = QStringLiteral("Yes");
    QString m_averageShort = QStringLiteral("AVG");
    std::array<QString, FileListColumnCount> m_footer;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
