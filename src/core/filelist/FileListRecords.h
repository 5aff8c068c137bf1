#pragma once

// A column of the file list as the settings keep it, and the list's row counts.

#include <QString>

struct TColumnInfo {
    QString Name;
    int Index = 0;
    int Position = 0;
    int Tag = 0;
    QString TagString;
    bool Visible = false;
    int Width = 0;
};

struct TGridInfo {
    int RowCount = 0;
    int CheckedCount = 0;
    int UncheckedCount = 0;
    int SelectedCount = 0;
    int SelectedCheckedCount = 0;
    int SelectedUncheckedCount = 0;
};
