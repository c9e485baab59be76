// A shown grid over a small host: one record per row with a field per value kind, every get and set
// event wired to it, and every set counted, so tests can drive the grid by events and read the host.
#pragma once

#include "../MouseSupport.h"
#include "../edits/EditTestSupport.h"
#include "ui/controls/grid/InputStuff.h"

#include <QApplication>

#include <map>
#include <vector>

// There is no field per column: two text columns of one row read and write the same Text. Date
// holds both dates and times.
struct TGridRecord {
    QString Text;
    int32_t Value = 0;
    double Float = 0;
    double Date = 0;
    bool Check = false;
    // Alpha sits in the top byte, then red, green and blue; the default is opaque white.
    uint32_t Colour = 0xFFFFFFFF;
    // Held as a bare pointer and not freed here; a test may put a plain number in it.
    void* Data = nullptr;
};

// The handlers capture this, so a host must stay where it was built and must not be copied. The
// window is the grid's Qt parent and deletes it.
struct TGridHost {
    QWidget Window;
    TInputGrid* Grid = new TInputGrid(&Window);
    std::vector<TGridRecord> Rows;
    std::map<QString, int> Sets; // how often each set event fired
    QStringList Errors;
    // Both switches are read at each set event, so a test can turn them on and off while an editor
    // is open.
    bool Refuse = false;
    bool Throw = false;

    explicit TGridHost(int RowCount = 3)
    {
        Window.resize(700, 320);
        Grid->setGeometry(10, 10, 660, 280);
        Rows.resize(size_t(RowCount));
        // Messages of exceptions handed to this handler are collected in Errors, where a test can
        // check or count them.
        SetControlExceptionHandler([this](const QString& M) { Errors << M; });
        // Looks the record up afresh on each call, so Rows may be resized between events. The
        // index is not checked: Rows must be at least as long as the grid's row count.
        auto rec = [this](int32_t Row) -> TGridRecord& { return Rows[size_t(Row)]; };
        Grid->OnGetText = [=](TObject*, int32_t, int32_t R, void*, QString& V, bool& OK) {
            V = rec(R).Text;
            OK = true;
        };
        Grid->OnGetValue = [=](TObject*, int32_t, int32_t R, void*, int32_t& V, bool& OK) {
            V = rec(R).Value;
            OK = true;
        };
        Grid->OnGetFloat = [=](TObject*, int32_t, int32_t R, void*, double& V, bool& OK) {
            V = rec(R).Float;
            OK = true;
        };
        // Time columns are read here too, as the fraction of a day.
        Grid->OnGetDateTime = [=](TObject*, int32_t, int32_t R, void*, double& V, bool& OK) {
            V = rec(R).Date;
            OK = true;
        };
        Grid->OnGetCheck = [=](TObject*, int32_t, int32_t R, void*, bool& V, bool& OK) {
            V = rec(R).Check;
            OK = true;
        };
        Grid->OnGetListData = [=](TObject*, int32_t, int32_t R, void*, void*& V, bool& OK) {
            V = rec(R).Data;
            OK = true;
        };
        Grid->OnGetColor = [=](TObject*, int32_t, int32_t R, void*, uint32_t& V) { V = rec(R).Colour; };
        // The set handlers share one pattern: Store counts the call and may throw or clear A, and
        // the record changes only if A is still true. Store does not set A to true, so the
        // handlers rely on it arriving that way.
        Grid->OnSetText = [=, this](TObject*, int32_t, int32_t R, void*, const QString& V, bool& A) {
            Store("Text", A);
            if (A)
                rec(R).Text = V;
        };
        Grid->OnSetValue = [=, this](TObject*, int32_t, int32_t R, void*, const int32_t& V, bool& A) {
            Store("Value", A);
            if (A)
                rec(R).Value = V;
        };
        Grid->OnSetFloat = [=, this](TObject*, int32_t, int32_t R, void*, const double& V, bool& A) {
            Store("Float", A);
            if (A)
                rec(R).Float = V;
        };
        Grid->OnSetDateTime = [=, this](TObject*, int32_t, int32_t R, void*, const double& V, bool& A) {
            Store("Date", A);
            if (A)
                rec(R).Date = V;
        };
        Grid->OnSetCheck = [=, this](TObject*, int32_t, int32_t R, void*, const bool& V, bool& A) {
            Store("Check", A);
            if (A)
                rec(R).Check = V;
        };
        Grid->OnSetListData = [=, this](TObject*, int32_t, int32_t R, void*, void* const& V, bool& A) {
            Store("Data", A);
            if (A)
                rec(R).Data = V;
        };
        // Colour changes bypass Store: they are neither counted nor refused.
        Grid->OnChangeColor = [=](TObject*, int32_t, int32_t R, void*, const uint32_t& V) { rec(R).Colour = V; };
    }
    // Counting comes first, so a refused or failed attempt shows in Sets as well. Throw wins over
    // Refuse when both are on.
    void Store(const QString& Kind, bool& Accept)
    {
        ++Sets[Kind];
        if (Throw)
            throw Exception(QStringLiteral("Wert kann nicht gespeichert werden"));
        if (Refuse)
            Accept = false;
    }
    // Sets the kind, then the width, and returns the column so that a test can add strings or
    // limits before Start.
    TGridColumn* AddColumn(TGridColumnType Kind, int32_t Width = 80)
    {
        TGridColumn* c = Grid->Columns()->Add();
        c->ApplyGridColType(Kind);
        c->ApplyWidth(Width);
        return c;
    }
    // Rows, then the window shown with the focus on the grid.
    void Start()
    {
        // Call it once the columns, options and handlers are in place: the row count can already
        // create items through the handlers, and the focus needs a shown window.
        Grid->ApplyRowCount(int32_t(Rows.size()));
        ShowActive(&Window);
        Grid->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    }
    // Asks the grid for the rectangle on each call, so the point stays right after scrolling or a
    // change of column width.
    QPoint CellCentre(int32_t Col, int32_t Row) const
    {
        const TRect r = Grid->CellRect(Col, Row);
        return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    void ClickCell(int32_t Col, int32_t Row) { MouseClick(Grid, CellCentre(Col, Row)); }
    // Null when no widget has the focus, so Key and Type belong after Start.
    static QWidget* Focus() { return QApplication::focusWidget(); }
    static void Key(int K, Qt::KeyboardModifiers M = Qt::NoModifier) { SendKey(Focus(), K, M); }
    // Each character to the widget that has the focus at that moment, as the keyboard does.
    static void Type(const QString& Text)
    {
        // The focus can move within one text: in "neu" the n reaches the grid and opens the
        // editor, which then gets the e and the u.
        for (const QChar c : Text)
            TypeText(Focus(), QString(c));
    }
};
