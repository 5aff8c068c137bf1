#pragma once

// The Encoder menu's commands on the settings panel: the default actions, loading and
// saving encoder settings through their dialogs, and the output folder buttons.

#include "gui/encoding/EncoderActions.h"

#include <QObject>
#include <QString>

class QWidget;
class TAppStrings;
class TEncoderPanel;
struct TAppParams;

class TEncoderCommands : public QObject
{
    Q_OBJECT
public:
    // app and strings must outlive the commands; dialogParent owns the dialogs and the
    // commands' shortcuts.
    TEncoderCommands(TEncoderPanel *panel, const TAppParams *app, const TAppStrings *strings, QWidget *dialogParent);

    const TEncoderActions &actions() const { return m_actions; }

    void actLoadProfileExecute();
    void actSaveProfileExecute();
    // Saves to fileName; a file in ProfilesDir rebuilds the list and selects its item
    // (item 0 when it is not listed). False when the file could not be written.
    bool saveProfileTo(const QString &fileName);
    // The output-folder commands follow the custom-folder rule.
    void updateActions();

    // Where the dialogs start, and their filter.
    QString dialogFolder() const;
    QString dialogFilter() const;

private:
    TEncoderPanel *m_panel;
    TEncoderActions m_actions;
    const TAppParams *m_app;
    const TAppStrings *m_strings;
    QWidget *m_parent;
};

// True when fileName lies directly in dir (folder names compared without letter case).
bool IsInFolder(const QString &fileName, const QString &dir);
