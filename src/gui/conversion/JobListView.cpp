/*
 * Keeps one row widget per running entry in a map keyed by entry index, and inserts each new row
 * into the vertical layout at its key's rank, so rows stay sorted by index. setJob creates a row
 * the first time it sees an entry and afterwards updates its bar and speed; removeJob and clear
 * delete the row widgets together with their children.
 */
#include "gui/conversion/JobListView.h"

#include "core/conversion/ConversionJob.h"
#include "gui/conversion/ElidedLabel.h"
#include "gui/conversion/ProgressTexts.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TJobListView::TJobListView(QWidget *parent)
    : QWidget(parent),
      m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);
}

void TJobListView::clear()
{
    // Deleting a line widget also deletes its name, bar and speed children and takes it out of the
    // layout.
    for (const Row &r : std::as_const(m_rows))
        delete r.line;
    m_rows.clear();
}

void TJobListView::setJob(const TJobProgress &p)
{
    auto it = m_rows.find(p.EntryIndex);
    if (it == m_rows.end()) {
        Row r;
        r.line = new QWidget(this);
        auto *h = new QHBoxLayout(r.line);
        h->setContentsMargins(0, 0, 0, 0);
        auto *name = new TElidedLabel(r.line);
        name->setFullText(QFileInfo(p.Input).fileName());
        name->setToolTip(p.Input);
        r.name = name;
        r.bar = new QProgressBar(r.line);
        r.bar->setRange(0, 100);
        r.bar->setValue(0);
        r.bar->setFixedWidth(220);
        r.bar->setMaximumHeight(16);
        r.speed = new QLabel(r.line);
        // Wide enough for a speed like "000.0×" plus 8 pixels.
        r.speed->setMinimumWidth(r.speed->fontMetrics().horizontalAdvance(QStringLiteral("000.0\u00D7")) + 8);
        r.speed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        h->addWidget(r.name, 1);
        h->addWidget(r.bar);
        h->addWidget(r.speed);
        it = m_rows.insert(p.EntryIndex, r);
        // Lines stay in list order.
        m_layout->insertWidget(int(std::distance(m_rows.begin(), it)), r.line);
    }
    // A 0 % report leaves the bar where it was; the speed is always rewritten, and it is empty
    // when the speed is not positive.
    if (p.Percent > 0)
        it->bar->setValue(p.Percent);
    it->speed->setText(SpeedMultipleText(p.Speed));
}

void TJobListView::removeJob(int entryIndex)
{
    const auto it = m_rows.find(entryIndex);
    if (it == m_rows.end())
        return;
    delete it->line;
    m_rows.erase(it);
}

QString TJobListView::nameText(int entryIndex) const
{
    const auto it = m_rows.find(entryIndex);
    return it == m_rows.end() ? QString() : it->name->text();
}

int TJobListView::percent(int entryIndex) const
{
    const auto it = m_rows.find(entryIndex);
    // -1 for an entry that has no row.
    return it == m_rows.end() ? -1 : it->bar->value();
}

QString TJobListView::speedText(int entryIndex) const
{
    const auto it = m_rows.find(entryIndex);
    return it == m_rows.end() ? QString() : it->speed->text();
}
