#pragma once

// The windows' own records of the settings file: the main window ("MAIN"), the progress
// window ("PROGRESS") and the file-information window ("FileInfo"), each with the rows
// of its keys.

#include "core/base/SettingsRows.h"
#include "core/encoding/OutputSettings.h"
#include "core/filelist/FileListRecords.h"

#include <QList>
#include <QString>

// Index of the flip panels whose states are kept.
enum TFlipPanelState : int {
    fpsOutput,
    fpsProfile,
    fpsAudio,
    fpsAdditional,
    fpsFlacLpc,
    fpsFlacPredictionOrder,
    fpsFlacPartitionOrder,
    fpsCount
};

// Key of each flip-panel state, in the order they are written.
QString FlipPanelKey(TFlipPanelState panel);

struct TMainSettings {
    static constexpr int DesignedLeft = 274;
    static constexpr int DesignedTop = 0;
    static constexpr int DesignedWidth = 1044;
    static constexpr int DesignedHeight = 734;
    static constexpr int MinWidth = 650;
    static constexpr int MinHeight = 400;
    static constexpr int MinRowHeight = 12;
    static constexpr int MaxRowHeight = 50;
    static constexpr int MinListFontSize = 6;
    static constexpr int MaxListFontSize = 20;
    // The settings panel beside the list; each side of the splitter keeps at least
    // MinPaneWidth.
    static constexpr int DesignedPanelWidth = 370;
    static constexpr int MinPaneWidth = 80;

    bool Maximized = false;
    int Left = DesignedLeft;
    int Top = DesignedTop;
    int Width = DesignedWidth;
    int Height = DesignedHeight;
    bool RightPanelCollapsed = false;

    OutputSettings Output;   // cbOutputExists, OutDirMode, OutDir, KeepFileDates, prefix, suffix, pattern ...
    // After a checked conversion the original goes to the trash. A program setting of
    // this file only: no profile carries it, so a shared profile can never turn it on.
    bool TrashOriginals = false;
    int AfterConversion = 0; // cbAfterConversion: 0 nothing, 1 close the program, 2 power off

    bool GridLines = true;
    bool RowIndicator = true;
    bool GridFooter = true;
    int RowHeight = 22;
    bool AllowRowMoving = true;
    bool AllowColumnMoving = true;
    QString ListFontName = QStringLiteral("Segoe UI");
    int ListFontSize = 8;

    bool PanelExpanded[fpsCount] = {true, true, true, false, false, false, false};

    // Width of the expanded settings panel, as the user left the splitter.
    int SettingsPanelWidth = DesignedPanelWidth;

    // Read only, for hand editing.
    bool EscExit = false;

    // FFmpeg processes a conversion runs at once.
    static constexpr int MinSimultaneousConversions = 1;
    static constexpr int MaxSimultaneousConversions = 64;
    int SimultaneousConversions = DefaultSimultaneousConversions();
    // One per CPU core, within the limits above.
    static int DefaultSimultaneousConversions();

    // The list's columns (name, tag, position, width, visibility); internal columns
    // (non-zero tag) are neither read nor written.
    QList<TColumnInfo> Columns;
};

// The main window's keys of section "MAIN" (the output's and the columns' are not among
// them). While maximized the earlier position and size are not written, so
// un-maximizing restores them.
const TSettingsRows<TMainSettings> &MainWindowRows();

// The list's header height for a list font size.
int HeaderHeightForFontSize(int pointSize);

struct TProgressSettings {
    static constexpr int DesignedWidth = 774;
    static constexpr int DesignedHeight = 383;
    static constexpr int MinWidth = 600;
    static constexpr int MinHeight = 300;

    bool DontShowEncoderOutput = false;
    bool CloseAfterConversion = true;
    int Left = 0;
    int Top = 0;
    int Width = DesignedWidth;
    int Height = DesignedHeight;
    bool AutoScrollMemoToBottom = true;
};

// "Left" and "Top" are written but not read: the window opens centred on its owner.
const TSettingsRows<TProgressSettings> &ProgressWindowRows();

enum TFileInfoTab : int { fitBasic, fitMediaInfo, fitFFprobe, fitHex };
enum TMediaInfoView : int { mivHtml, mivText, mivJson };

struct TFileInfoSettings {
    static constexpr int DesignedWidth = 760;
    static constexpr int DesignedHeight = 680;
    static constexpr int MinWidth = 560;
    static constexpr int MinHeight = 620;
    static constexpr int MaxExtraWidth = 400;

    int Width = DesignedWidth;
    int Height = DesignedHeight;
    TFileInfoTab ActiveTab = fitBasic;
    TMediaInfoView MediaInfoTab = mivHtml;
};

const TSettingsRows<TFileInfoSettings> &FileInfoWindowRows();
