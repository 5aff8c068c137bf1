#pragma once

// The owner-drawn list of encoder profiles. Item 0 is the last session's settings,
// item 1 the encoder defaults, then one item per profile file; each item is painted
// as ProfileItemLook decides for the style in use.

#include "core/encoding/EncodingRecords.h"
#include "gui/controls/OwnerDrawCombo.h"

#include <QList>

class TProfileCombo : public TOwnerDrawCombo
{
    Q_OBJECT
public:
    static constexpr int ItemHeight = 36;
    // The frame around the current item in the open list.
    static constexpr int CurrentFrameWidth = 2;

    explicit TProfileCombo(QWidget *parent = nullptr);

    // Items: the two fixed texts, then the profiles (their display texts).
    void setProfiles(const QString &lastSession, const QString &defaults, const QList<TProfileInfo> &profiles,
                     const QString &extractText);
    const QList<TProfileInfo> &profiles() const { return m_profiles; }
    void setStyleName(const QString &name);
    QString styleName() const { return m_styleName; }
    // The profile behind an item, or nullptr for items 0 and 1.
    const TProfileInfo *profileAt(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void paintItem(QPainter *p, const QRect &r, int row, QStyle::State state, bool inList) const override;
    QSize itemSizeHint(int row) const override;

private:
    QList<TProfileInfo> m_profiles;
    QString m_styleName = QStringLiteral("Windows");
};
