#pragma once

// One line per running file when several convert at once: its name, its own bar and
// its speed.

#include <QMap>
#include <QWidget>

class QLabel;
class QProgressBar;
class QVBoxLayout;
struct TJobProgress;

class TJobListView : public QWidget
{
    Q_OBJECT
public:
    explicit TJobListView(QWidget *parent = nullptr);

    void clear();
    // Adds the file's line or updates it.
    void setJob(const TJobProgress &progress);
    void removeJob(int entryIndex);

    int rowCount() const { return int(m_rows.size()); }
    // Entry indices in the order shown.
    QList<int> entries() const { return m_rows.keys(); }
    QString nameText(int entryIndex) const;
    int percent(int entryIndex) const;
    QString speedText(int entryIndex) const;

private:
    struct Row {
        QWidget *line = nullptr;
        QLabel *name = nullptr;
        QProgressBar *bar = nullptr;
        QLabel *speed = nullptr;
    };
    QVBoxLayout *m_layout;
    QMap<int, Row> m_rows;
};
