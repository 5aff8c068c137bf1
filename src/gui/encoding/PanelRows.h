#pragma once

// The controls of the Audio and Additional sections as tables, one row per control:
// its kind, object name, the EncoderSettings setting it edits, where its list rows come
// from, its caption in the string table and the enabling rule that governs it. The
// page builder makes the widgets from the rows and the binder moves values between
// the widgets and the settings through the same rows, so a new encoder option is one
// row here (plus its field in its EncoderSettings group, its profile key and its rule
// in EnablingRules).

#include "core/encoding/EnablingRules.h"
#include "core/encoding/EncoderSettings.h"

#include <QList>

#include <optional>

class TAppStrings;

// A text of the string table.
using TCaption = const QString &(*)(const TAppStrings &);

enum class TRowKind {
    // Containers: the rows after one go into it until a container of the same or an
    // outer level begins.
    Page,     // an encoder page; Caption is its title
    Group,    // a collapsible group on a page
    SubPages, // a stack of sub-pages on a page
    SubPage,  // the next page of that stack
    // Controls
    List,      // multi-column list of a TSettingList; the field holds the value its row stands for
    Formats,   // the output formats, first cell shaded by kind
    Tracks,    // the audio tracks of the selected file
    Editable,  // typed text offered the localised "Auto" and the Items field
    Keyword,   // list whose row stands for a word, the row's value in lower case
    Check,
    Spin,
    Slider,    // with the factor it gives shown beside it
    Lines,     // text edited one entry per line
    OrderList, // the parameter orders, each cell in the colours of its part
    Note,      // rich text across the row
    Message,   // centred, dimmed text filling an otherwise empty page
};

enum TRowFlag {
    LabelsNext = 0x01,   // a check box that stands as the next control's label
    AutoWord = 0x02,     // the first cell shows the localised "Auto"
    InfoButton = 0x04,   // an "Info" button after the unit
    RateMenu = 0x08,     // a button with a menu of common rates beside the spin box
    CaptionAbove = 0x10, // caption and control each across the form, the caption first
    Accelerated = 0x20,  // spin box speeds up while held
    AlignRight = 0x40,   // spin box text on the right
};

struct TPanelRow {
    TRowKind Kind;
    const char *Name = nullptr; // object name (containers: their widget's)
    TCaption Caption = nullptr; // label, check box text, title or note
    TSettingField Field;
    TSettingList List = TSettingList::AudioChannels; // List, Keyword, OrderList
    std::optional<TPanelControl> Rule;               // enables the control and its caption
    TIntRange Range{0, 0};                           // Spin, Slider
    int Step = 1;
    const char *Unit = nullptr; // spin-box suffix, or a label after the control
    int Flags = 0;
    int VisibleItems = 0; // items an open list shows at once; 0 leaves the default
    TEncoderPage Page = TEncoderPage::NONE;           // Page
    TSettingRef<QStringList> Items;                   // Editable: the items after "Auto"
    int (*WordRow)(const QString &word) = nullptr;    // Keyword: the row a stored word selects

    bool has(TRowFlag f) const { return Flags & f; }
    QString name() const { return QString::fromLatin1(Name); }
};

// The common audio settings above the encoder pages.
const QList<TPanelRow> &AudioRows();
// Every encoder page, each from its Page row on.
const QList<TPanelRow> &EncoderPageRows();
// The Additional section's settings: time range, user parameters and their order.
const QList<TPanelRow> &AdditionalRows();
