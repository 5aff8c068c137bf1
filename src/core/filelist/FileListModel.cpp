/*
 * Keeps the file list's rows as fixed arrays of values, one per column, and serves them to Qt
 * views; the shown text is rebuilt from the stored value by FileListCellText on each data() call,
 * so numbers stay numbers for sorting and totals. Sorting and appendBlock treat a file row and the
 * chapter rows under it as one block, found by blockStarts from the file type and the row's path.
 * Every reordering, sorted or moved, passes through reorder, which also remaps persistent indexes.
 * Header texts go to m_headers, other header roles to m_headerExtras. The footer is rebuilt only
 * by CalcFooter, which setData calls for a check box but setValue does not.
 */
#include "core/filelist/FileListModel.h"

#include "core/base/Procs.h"

#include <QCollator>

#include <algorithm>
#include <numeric>

namespace {

// Section in the high 32 bits, role in the low 32, so each pair gets its own key: section 3 with
// role 13 gives (3 << 32) | 13.
quint64 headerKey(int section, int role)
{
    return (quint64(quint32(section)) << 32) | quint32(role);
}

// Numbers of a Num column; an empty cell sorts before every number.
bool numberOf(const QVariant &v, qint64 &n)
{
    // Invalid and null cells count as having no number, so callers sort them first and leave them
    // out of totals.
    if (!v.isValid() || v.isNull())
        return false;
    bool ok = false;
    // A text that does not convert also counts as no number.
    n = v.toLongLong(&ok);
    return ok;
}

} // namespace

TFileListModel::TFileListModel(QObject *parent) : QAbstractTableModel(parent)
{
    // One header per column from the start, so setHeaderData and setTexts can index any valid
    // column directly.
    m_headers.resize(FileListColumnCount);
}

int TFileListModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TFileListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FileListColumnCount;
}

QString TFileListModel::displayText(int row, int col) const
{
    // m_yesText is passed along for the rule that shows the "Yes" text.
    return FileListCellText(col, m_rows.at(row).at(size_t(col)), m_yesText);
}

QVariant TFileListModel::data(const QModelIndex &index, int role) const
{
    // These guards are what make the unchecked at() and FileListColumn calls below stay in range.
    if (!index.isValid() || !isValidRow(index.row()) || !IsValidFileListColumn(index.column()))
        return {};
    const int row = index.row();
    const int col = index.column();
    const TFileListColumnDef &def = FileListColumn(col);
    switch (role) {
    case Qt::DisplayRole:
        return displayText(row, col);
    case Qt::EditRole:
    // The raw stored value, such as a qint64 size, rather than its formatted text.
    case ValueRole:
        return m_rows.at(row).at(size_t(col));
    case Qt::CheckStateRole:
        if (def.Kind == TColumnKind::CheckBox)
            return isChecked(row) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(def.Centred ? Qt::Alignment(Qt::AlignCenter)
                                               : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    case BoldRole:
        // Chapter rows begin their name with blanks and are not bold.
        return def.Bold && !value(row, colFileName).toString().startsWith(QLatin1Char(' '));
    case RowCheckedRole:
        return isChecked(row);
    default:
        break;
    }
    return {};
}

bool TFileListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !isValidRow(index.row()) || !IsValidFileListColumn(index.column()))
        return false;
    if (role == Qt::CheckStateRole) {
        if (FileListColumn(index.column()).Kind != TColumnKind::CheckBox)
            return false;
        // Any value other than Qt::Checked unchecks; setChecked goes through setValue, which
        // repaints the whole row.
        setChecked(index.row(), value.toInt() == Qt::Checked);
        // The footer's checked count and totals depend on which rows are checked.
        CalcFooter();
        return true;
    }
    if (role == Qt::EditRole || role == ValueRole) {
        // Unlike a check box change, this leaves the footer as it was.
        setValue(index.row(), index.column(), value);
        return true;
    }
    return false;
}

QVariant TFileListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || !IsValidFileListColumn(section))
        return {};
    // Values stored for roles other than display and edit take precedence over the alignment
    // default below.
    const auto extra = m_headerExtras.constFind(headerKey(section, role));
    if (extra != m_headerExtras.constEnd())
        return *extra;
    if (role == Qt::DisplayRole)
        return m_headers.value(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(FileListColumn(section).Centred ? Qt::Alignment(Qt::AlignCenter)
                                                                   : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

bool TFileListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || !IsValidFileListColumn(section))
        return false;
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        m_headers[section] = value.toString();
    else
        m_headerExtras.insert(headerKey(section, role), value);
    Q_EMIT headerDataChanged(Qt::Horizontal, section, section);
    return true;
}

Qt::ItemFlags TFileListModel::flags(const QModelIndex &index) const
{
    // The invalid index stands for the list's background; accepting drops there lets rows be
    // dropped below the last row.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (FileListColumn(index.column()).Kind == TColumnKind::CheckBox)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool TFileListModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || row > int(m_rows.size()) || count <= 0)
        return false;
    beginInsertRows(QModelIndex(), row, row + count - 1);
    // New rows hold only invalid variants until their cells are set.
    m_rows.insert(row, count, Row{});
    endInsertRows();
    return true;
}

bool TFileListModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > int(m_rows.size()))
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_rows.remove(row, count);
    endRemoveRows();
    return true;
}

bool TFileListModel::moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                              const QModelIndex &destinationParent, int destinationChild)
{
    const int n = int(m_rows.size());
    if (sourceParent.isValid() || destinationParent.isValid() || count <= 0 || sourceRow < 0
        || sourceRow + count > n || destinationChild < 0 || destinationChild > n)
        return false;
    // A destination inside or just after the block leaves the order unchanged: rows 2 and 3 to 2,
    // 3 or 4 move nothing.
    if (destinationChild >= sourceRow && destinationChild <= sourceRow + count)
        return false; // lands where it is
    if (!beginMoveRows(QModelIndex(), sourceRow, sourceRow + count - 1, QModelIndex(), destinationChild))
        return false;
    const QList<Row> block = m_rows.mid(sourceRow, count);
    m_rows.remove(sourceRow, count);
    // After the block is taken out, later rows have moved up by count: rows 1–2 of 6 sent to 5 go
    // in at 3, which ends up just before old row 5.
    const int dest = destinationChild > sourceRow ? destinationChild - count : destinationChild;
    for (int i = 0; i < count; ++i)
        m_rows.insert(dest + i, block.at(i));
    endMoveRows();
    return true;
}

void TFileListModel::reorder(const QList<int> &newOrder)
{
    // VerticalSortHint tells views only the row order changes, not the columns.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<int> newRowOf(newOrder.size());
    QList<Row> rows;
    rows.reserve(newOrder.size());
    for (int i = 0; i < newOrder.size(); ++i) {
        // newOrder must name each present row once; newRowOf is its inverse, old row to new row.
        rows << m_rows.at(newOrder.at(i));
        newRowOf[newOrder.at(i)] = i;
    }
    m_rows = std::move(rows);
    // Persistent indexes still point at old rows and are moved through newRowOf: for newOrder [2,
    // 0, 1], an index on old row 0 moves to row 1.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex &idx : from)
        to << index(newRowOf.at(idx.row()), idx.column());
    changePersistentIndexList(from, to);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int TFileListModel::compareCells(int column, const QVariant &a, const QVariant &b)
{
    switch (FileListColumn(column).Sort) {
    case TColumnSort::Numeric: {
        qint64 x = 0, y = 0;
        const bool hx = numberOf(a, x), hy = numberOf(b, y);
        // A cell with a number sorts after an empty one; two empty cells both stay at 0 and
        // compare equal.
        if (hx != hy)
            return hx ? 1 : -1;
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case TColumnSort::Boolean:
        // False is 0 and true 1, so unchecked rows come first when ascending.
        return int(a.toBool()) - int(b.toBool());
    case TColumnSort::Alphabetic: {
        // Built once per thread and reused, with the default locale and case ignored.
        static thread_local const QCollator collator = [] {
            QCollator c;
            c.setCaseSensitivity(Qt::CaseInsensitive);
            return c;
        }();
        const int c = collator.compare(a.toString(), b.toString());
        // Collator results of any size are reduced to -1, 0 or 1.
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    }
    return 0;
}

QString TFileListModel::fileOfRow(int row) const
{
    const Row &r = m_rows.at(row);
    QString name = r.at(colFileName).toString();
    // The indent is removed only from chapter rows (file type 1); a file row's name is kept as it
    // is.
    static const QString indent(ChapterIndent, QLatin1Char(' '));
    if (r.at(colFileType).toLongLong() == 1 && name.startsWith(indent))
        name.remove(0, ChapterIndent);
    return r.at(colDirectory).toString() + QLatin1Char('/') + name;
}

QList<int> TFileListModel::blockStarts() const
{
    QList<int> starts;
    QString file;
    for (int r = 0; r < int(m_rows.size()); ++r) {
        const QString f = fileOfRow(r);
        // A chapter row belongs to the row above it when both name the same file.
        if (r == 0 || !isChapterRow(r) || f != file)
            starts << r;
        file = f;
    }
    return starts;
}

void TFileListModel::sort(int column, Qt::SortOrder order)
{
    if (!IsValidFileListColumn(column)) {
        m_sortColumn = -1; // the view cleared its sort indicator
        return;
    }
    m_sortColumn = column;
    m_sortOrder = order;
    const int n = int(m_rows.size());
    // A file and its chapter rows move as one, ordered by the file's row; the chapters
    // keep their order below it.
    const QList<int> starts = blockStarts();
    // Sorts block numbers, not rows, so each block stays whole; stable_sort keeps blocks with
    // equal keys in their order.
    QList<int> blocks(starts.size());
    std::iota(blocks.begin(), blocks.end(), 0);
    std::stable_sort(blocks.begin(), blocks.end(), [&](int a, int b) {
        // Only the first row of each block supplies the key, so chapter cells do not affect the
        // order.
        const int c = compareCells(column, m_rows.at(starts.at(a)).at(size_t(column)),
                                   m_rows.at(starts.at(b)).at(size_t(column)));
        // Descending tests c > 0 instead of reversing, so equal keys keep their order in both
        // directions.
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    QList<int> orderList;
    orderList.reserve(n);
    for (int b : std::as_const(blocks)) {
        const int first = starts.at(b);
        // A block runs up to the next start or the end: starts [0, 3] with 5 rows give rows 0–2
        // and 3–4.
        const int last = b + 1 < starts.size() ? starts.at(b + 1) : n;
        for (int r = first; r < last; ++r)
            orderList << r;
    }
    reorder(orderList);
}

int TFileListModel::appendBlock(const QList<Row> &rows)
{
    // Nothing is inserted for an empty block.
    if (rows.isEmpty())
        return -1;
    int at = int(m_rows.size());
    if (IsValidFileListColumn(m_sortColumn)) {
        // Into its place by the active sort, after rows with an equal key.
        const QVariant &key = rows.constFirst().at(size_t(m_sortColumn));
        for (int start : blockStarts()) {
            const int c = compareCells(m_sortColumn, key, m_rows.at(start).at(size_t(m_sortColumn)));
            // The first block whose key sorts after the new one; blocks with equal keys are passed
            // by, so ascending sizes 10, 20, 20, 30 take a new 20 just before 30.
            if (m_sortOrder == Qt::AscendingOrder ? c < 0 : c > 0) {
                at = start;
                break;
            }
        }
    }
    // One insert notification covers the whole block.
    beginInsertRows(QModelIndex(), at, at + int(rows.size()) - 1);
    for (int i = 0; i < rows.size(); ++i)
        m_rows.insert(at + i, rows.at(i));
    endInsertRows();
    return at;
}

bool TFileListModel::moveRowsTo(QList<int> rows, int destination)
{
    const int n = int(m_rows.size());
    // Sorted, without duplicates or out-of-range rows, so the moved rows keep their present order.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [n](int r) { return r < 0 || r >= n; }), rows.end());
    if (rows.isEmpty())
        return false;
    // A destination past the end puts the rows at the end.
    destination = std::clamp(destination, 0, n);
    QList<int> rest;
    int insertAt = 0;
    for (int r = 0; r < n; ++r) {
        if (std::binary_search(rows.begin(), rows.end(), r))
            continue;
        // insertAt counts staying rows above destination: moving rows {1, 2} of 5 to 4 leaves rest
        // [0, 3, 4], insertAt 2, and newOrder [0, 3, 1, 2, 4].
        if (r < destination)
            ++insertAt;
        rest << r;
    }
    QList<int> newOrder = rest.mid(0, insertAt);
    newOrder << rows << rest.mid(insertAt);
    bool same = true;
    // An order equal to the present one emits nothing and reports no move.
    for (int i = 0; i < n && same; ++i)
        same = newOrder.at(i) == i;
    if (same)
        return false;
    reorder(newOrder);
    return true;
}

int TFileListModel::appendRow()
{
    return appendRow(Row{});
}

int TFileListModel::appendRow(const Row &cells)
{
    // Always at the end, even while the list is sorted.
    const int row = int(m_rows.size());
    beginInsertRows(QModelIndex(), row, row);
    m_rows.append(cells);
    endInsertRows();
    return row;
}

void TFileListModel::clear()
{
    // An empty list sends no reset.
    if (m_rows.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

QVariant TFileListModel::value(int row, int col) const
{
    if (!isValidRow(row) || !IsValidFileListColumn(col))
        return {};
    return m_rows.at(row).at(size_t(col));
}

void TFileListModel::setValue(int row, int col, const QVariant &value)
{
    if (!isValidRow(row) || !IsValidFileListColumn(col))
        return;
    m_rows[row][size_t(col)] = value;
    // The check box and the name decide the look of the whole row.
    if (col == colActive || col == colFileName)
        Q_EMIT dataChanged(index(row, 0), index(row, FileListColumnCount - 1));
    else
        Q_EMIT dataChanged(index(row, col), index(row, col));
}

bool TFileListModel::isChecked(int row) const
{
    // An invalid row reads as unchecked.
    return isValidRow(row) && m_rows.at(row).at(colActive).toBool();
}

void TFileListModel::setChecked(int row, bool checked)
{
    setValue(row, colActive, checked);
}

bool TFileListModel::isChapterRow(int row) const
{
    // File type 1 marks a chapter or cue-track row; file rows carry 0.
    return isValidRow(row) && m_rows.at(row).at(colFileType).toLongLong() == 1;
}

int TFileListModel::checkedCount() const
{
    return int(std::count_if(m_rows.cbegin(), m_rows.cend(), [](const Row &r) { return r.at(colActive).toBool(); }));
}

void TFileListModel::setTexts(const QStringList &headers, const QString &yesText, const QString &averageShort)
{
    // Missing entries in headers give empty texts.
    for (int c = 0; c < FileListColumnCount; ++c)
        m_headers[c] = headers.value(c);
    m_yesText = yesText;
    m_averageShort = averageShort;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, FileListColumnCount - 1);
    // Views redraw the colMenu cells, whose text is rebuilt from the new texts on the next data()
    // call.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, colMenu), index(int(m_rows.size()) - 1, colMenu));
}

void TFileListModel::ClearFooter()
{
    for (QString &s : m_footer)
        s.clear();
    Q_EMIT footerChanged();
}

void TFileListModel::CalcFooter()
{
    for (QString &s : m_footer)
        s.clear();
    if (!m_rows.isEmpty()) {
        // Row and checked counts cover every row; the sums below cover checked rows only.
        m_footer[colNo] = IntToStrGrouped(m_rows.size());
        m_footer[colActive] = IntToStrGrouped(checkedCount());
        qint64 size = 0, duration = 0, streamSize = 0, bitrateSum = 0;
        int bitrateRows = 0;
        for (const Row &r : std::as_const(m_rows)) {
            if (!r.at(colActive).toBool())
                continue;
            qint64 v = 0;
            // Only positive numbers add up, so empty cells and -1 markers are left out.
            if (numberOf(r.at(colSize), v) && v > 0)
                size += v;
            if (numberOf(r.at(colDuration), v) && v > 0)
                duration += v;
            if (numberOf(r.at(colAudioStreamSize), v) && v > 0)
                streamSize += v;
            if (numberOf(r.at(colAudioBitrate), v) && v > 0) {
                bitrateSum += v;
                ++bitrateRows;
            }
        }
        if (size > 0)
            m_footer[colSize] = FileSizeToStr(size, QStringLiteral(" bytes"));
        if (duration > 0)
            m_footer[colDuration] = MsToTimeStr(duration, false);
        if (streamSize > 0)
            m_footer[colAudioStreamSize] = FileSizeToStr(streamSize, QStringLiteral(" bytes"));
        // The average is over checked rows with a positive bitrate: 128 and 320 give "AVG  224.00"
        // with the default texts.
        if (bitrateRows > 0 && bitrateSum > 0)
            m_footer[colAudioBitrate] =
                m_averageShort + QStringLiteral("  ") + QString::number(double(bitrateSum) / bitrateRows, 'f', 2);
    }
    Q_EMIT footerChanged();
}

QString TFileListModel::footerText(int col) const
{
    // An invalid column has an empty footer.
    return IsValidFileListColumn(col) ? m_footer.at(size_t(col)) : QString();
}
