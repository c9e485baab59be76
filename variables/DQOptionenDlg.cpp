/*
 * Edits the filter conditions and sort keys of the mail merge. Load copies them from
 * SeriendruckInfo() into FRows, FSort1 and FSort2, the handlers change these copies, and Render
 * brings the controls in line with them; accept writes everything back and rebuilds the filtered
 * list. The sort directions have no copy and live in the radio buttons alone. While Render fills
 * the controls, FFilling keeps the change signals from writing back into the rows. Field numbers
 * here are box indexes: 0 means no field, and field i of the data source is i + 1.
 */
#include "variables/DQOptionenDlg.h"

#include "foundation/settings/Zentral.h"
#include "platform/vcl/VclTypes.h"
#include "ui/controls/ExtDialog.h"
#include "variables/AutoText.h"
#include "variables/Seriendruck.h"
#include "variables/ui/AutoTextDlg.h"
#include "variables/ui/TextFuncParamsDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStylePainter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Clears the text only in the style option used for this painting. The entry itself keeps its
// text, so the open list goes on showing it.
void TDQFeldBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The "no field" entry reads "(ohne)" in the list and nothing in the closed box.
    if (currentIndex() == 0)
        option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

// Finds what the caret of a chain such as "{ab|cd}" stands on. Caret 5 is inside "cd": InsertPos
// becomes 4 and Function "cd". Caret 3 is at the bar: InsertPos is 4 again, but Function stays
// empty, which means insert instead of replace.
TDQTextPartPos DQTextPartAtCaret(const QString& Text, int32_t Caret)
{
    TDQTextPartPos pos;
    const auto length = int32_t(Text.size());
    if (Text.isEmpty())
        return pos;
    if (Caret <= 0) {
        // Positions count from 1 here: 2 is the place right after the opening brace, and the text
        // length, used for a caret at the end, is the place of the closing brace.
        pos.InsertPos = 2;
        return pos;
    }
    if (Caret >= length - 1) {
        pos.InsertPos = length;
        return pos;
    }
    if (Text[Caret] == u'|') {
        pos.InsertPos = Caret + 1;
        return pos;
    }
    // Back from the character after the caret to the nearest brace or bar.
    int32_t start = Caret;
    while (start > 0 && Text[start] != u'{' && Text[start] != u'|')
        --start;
    // With a function found, the same number serves as the 0-based index of its first letter, and
    // DQInsertTextPart uses it that way when it replaces.
    pos.InsertPos = start + 1;
    int32_t end = start + 1;
    while (end < length && Text[end] != u'|' && Text[end] != u'}')
        ++end;
    pos.Function = Text.mid(start + 1, end - start - 1);
    return pos;
}

// Puts Result into the chain at the place DQTextPartAtCaret found and reports the new caret. An
// empty text becomes a chain of one function in braces, with the caret before the closing brace.
QString DQInsertTextPart(const QString& Text, const TDQTextPartPos& Pos, const QString& Result, int32_t& Caret)
{
    if (Text.isEmpty()) {
        Caret = int32_t(Result.size()) + 1;
        return u'{' + Result + u'}';
    }
    QString out = Text;
    const int32_t at = std::min(Pos.InsertPos, int32_t(out.size()));
    if (!Pos.Function.isEmpty()) {
        // The end is searched again up to the next bar or brace, so the separators stay and only
        // the function between them is exchanged.
        int32_t end = at;
        while (end < out.size() && out[end] != u'|' && out[end] != u'}')
            ++end;
        out.replace(at, end - at, Result);
        Caret = at + int32_t(Result.size());
        return out;
    }
    // A new function goes in at the 1-based insert position.
    const int32_t before = std::max(0, at - 1);
    const QChar there = before < out.size() ? out[before] : QChar(u'}');
    // The bar goes on the side where a neighbour stands. For "x" and "{ab|cd}", InsertPos 2 meets
    // "a" and gives "{x|ab|cd}"; 4 meets the bar and gives "{ab|x|cd}"; 7 meets the closing brace
    // and gives "{ab|cd|x}".
    const QString insert = there != u'}' && there != u'|' ? Result + u'|' : u'|' + Result;
    out.insert(before, insert);
    Caret = before + int32_t(insert.size());
    return out;
}

// The order matters: Render enables the "+" and function buttons by whether the hooks are set, and
// Load ends in Render, which needs the controls that BuildForm makes.
TDlgDQOptionen::TDlgDQOptionen(QWidget* Parent) : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("Seriendruck-Optionen"));
    OnTextFuncParams = [](const QString& Sample, const QString& Function, QString& Result) {
        // Result goes in as well as out: the parameter dialog starts from the function found at
        // the caret.
        Result = Function;
        return TDlgTextFuncParams::Execute(Sample, Result);
    };
    OnAutoText = [](QString& Placeholder) { return TDlgAutoText::GetFilter(Placeholder); };
    BuildForm();
    Load();
}

void TDlgDQOptionen::BuildForm()
{
    const TSeriendruckInfo& sd = SeriendruckInfo();
    // The empty first entry holds index 0 for "(ohne)" and shifts every field by one against the
    // data source.
    QStringList felder{QString()};
    for (int32_t i = 0; i < sd.FieldCount(); ++i)
        felder << sd.GetFieldName(i);
    auto feldBox = [&felder](QWidget* Parent) {
        auto* box = new TDQFeldBox(Parent);
        box->addItems(felder);
        box->setItemText(0, QStringLiteral("(ohne)"));
        return box;
    };
    auto* main = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    main->addWidget(PageControl);

    auto* filterPage = new QWidget;
    auto* filterLayout = new QVBoxLayout(filterPage);
    CPUseFilter = new QGroupBox(QStringLiteral("Filter verwenden:"), filterPage);
    CPUseFilter->setCheckable(true);
    filterLayout->addWidget(CPUseFilter);
    auto* grid = new QGridLayout(CPUseFilter);
    int col = 1;
    // Each heading spans two grid columns, starting at 1, 3, 5 and 7, over an input and the button
    // beside it; the field box fills both of its columns. Column 0 is left for "Und" and "Oder".
    for (const char* heading : {"Feld:", "Textteil des Feldes:", "Vergleich:", "Vergleichen mit:"})
        grid->addWidget(new QLabel(QString::fromUtf8(heading), CPUseFilter), 0, col++ * 2 - 1, 1, 2);
    // The order is part of the stored data: accept casts the box index to SD_CompType, and Load
    // takes the stored type as the index. An entry moved or inserted here would change what saved
    // conditions mean.
    const QStringList vergleiche{QStringLiteral("Gleich"),
                                 QStringLiteral("Ungleich"),
                                 QStringLiteral("Kleiner"),
                                 QStringLiteral("Größer"),
                                 QStringLiteral("Kleiner oder gleich"),
                                 QStringLiteral("Größer oder gleich"),
                                 QStringLiteral("ist leer"),
                                 QStringLiteral("ist nicht leer"),
                                 QStringLiteral("beginnt mit"),
                                 QStringLiteral("enthält"),
                                 QStringLiteral("endet mit")};
    for (int32_t n = 0; n < Rows; ++n) {
        const int row = n + 1;
        // The first row has nothing before it to be joined to, so it gets no such box, and each
        // later use of CBOpp tests for n > 0.
        if (n > 0) {
            CBOpp[size_t(n)] = new QComboBox(CPUseFilter);
            CBOpp[size_t(n)]->addItems({QStringLiteral("Und"), QStringLiteral("Oder")});
            grid->addWidget(CBOpp[size_t(n)], row, 0);
        }
        CBFeld[size_t(n)] = feldBox(CPUseFilter);
        EdtPart[size_t(n)] = new QLineEdit(CPUseFilter);
        BtnPart[size_t(n)] = new QToolButton(CPUseFilter);
        BtnPart[size_t(n)]->setText(QStringLiteral("+"));
        CBComp[size_t(n)] = new QComboBox(CPUseFilter);
        CBComp[size_t(n)]->addItems(vergleiche);
        BtnCaseIgnore[size_t(n)] = new QToolButton(CPUseFilter);
        BtnCaseIgnore[size_t(n)]->setText(QStringLiteral("Aa"));
        BtnCaseIgnore[size_t(n)]->setCheckable(true);
        EdtValue[size_t(n)] = new QLineEdit(CPUseFilter);
        BtnFunc[size_t(n)] = new QToolButton(CPUseFilter);
        BtnFunc[size_t(n)]->setText(QStringLiteral("{…}"));
        BtnFunc[size_t(n)]->setToolTip(QStringLiteral("mit Wert einer eingebauten\nFunktion vergleichen"));
        grid->addWidget(CBFeld[size_t(n)], row, 1, 1, 2);
        grid->addWidget(EdtPart[size_t(n)], row, 3);
        grid->addWidget(BtnPart[size_t(n)], row, 4);
        grid->addWidget(CBComp[size_t(n)], row, 5);
        grid->addWidget(BtnCaseIgnore[size_t(n)], row, 6);
        grid->addWidget(EdtValue[size_t(n)], row, 7);
        grid->addWidget(BtnFunc[size_t(n)], row, 8);
        EdtPart[size_t(n)]->installEventFilter(this);

        // The activated signal comes from the user's choice and not from setCurrentIndex, so
        // Render can set the boxes without starting these handlers.
        connect(CBFeld[size_t(n)], &QComboBox::activated, this, [this, n](int Index) { ChooseFeld(n, Index); });
        connect(CBComp[size_t(n)], &QComboBox::activated, this, [this, n](int Index) {
            FRows[size_t(n)].Comp = Index;
        });
        if (n > 0)
            connect(CBOpp[size_t(n)], &QComboBox::activated, this, [this, n](int Index) {
                FRows[size_t(n)].Opp = Index;
            });
        // textChanged also fires on setText. Without the FFilling test, Render would write the
        // empty text of a hidden row into the row's data.
        connect(EdtPart[size_t(n)], &QLineEdit::textChanged, this, [this, n](const QString& Text) {
            if (!FFilling)
                FRows[size_t(n)].Part = Text;
        });
        connect(EdtValue[size_t(n)], &QLineEdit::textChanged, this, [this, n](const QString& Text) {
            if (!FFilling)
                FRows[size_t(n)].Value = Text;
        });
        connect(BtnCaseIgnore[size_t(n)], &QToolButton::toggled, this, [this, n](bool Down) {
            // setChecked in Render emits toggled as well; without this return Render would be
            // entered again from within itself and end the FFilling guard too early.
            if (FFilling)
                return;
            FRows[size_t(n)].CaseIg = Down;
            Render();
        });
        connect(BtnPart[size_t(n)], &QToolButton::clicked, this, [this, n] { TextPartButton(n); });
        connect(BtnFunc[size_t(n)], &QToolButton::clicked, this, [this, n] { AutoTextButton(n); });
    }
    connect(CPUseFilter, &QGroupBox::toggled, this, [this] { Render(); });
    PageControl->addTab(filterPage, QStringLiteral("Datensätze filtern"));

    auto* sortPage = new QWidget;
    auto* sortLayout = new QVBoxLayout(sortPage);
    // Each pair of radio buttons has its own group box as parent, so choosing a direction for one
    // key leaves the other key's alone.
    auto sortGroup = [&](const QString& Title, TDQFeldBox*& Box, QRadioButton*& Auf, QRadioButton*& Ab) {
        auto* group = new QGroupBox(Title, sortPage);
        auto* layout = new QHBoxLayout(group);
        Box = feldBox(group);
        Auf = new QRadioButton(QStringLiteral("Aufsteigend"), group);
        Ab = new QRadioButton(QStringLiteral("Absteigend"), group);
        Auf->setChecked(true);
        layout->addWidget(Box);
        layout->addWidget(Auf);
        layout->addWidget(Ab);
        sortLayout->addWidget(group);
        return group;
    };
    GBSort1 = sortGroup(QStringLiteral("1. Sortierschlüssel:"), CBSort1, RBAuf1, RBAb1);
    GBSort2 = sortGroup(QStringLiteral("2. Sortierschlüssel:"), CBSort2, RBAuf2, RBAb2);
    sortLayout->addStretch();
    connect(CBSort1, &QComboBox::activated, this, [this](int Index) { ChooseSort1(Index); });
    connect(CBSort2, &QComboBox::activated, this, [this](int Index) { ChooseSort2(Index); });
    PageControl->addTab(sortPage, QStringLiteral("Datensätze sortieren"));
    // The state of "Alle löschen" depends on the page shown, so a change of page needs a Render.
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { Render(); });

    auto* buttons = new QHBoxLayout;
    BtnOK = new QPushButton(QStringLiteral("Übernehmen"), this);
    BtnCancel = new QPushButton(QStringLiteral("Verwerfen"), this);
    BtnAlleLoeschen = new QPushButton(QStringLiteral("&Alle löschen"), this);
    BtnHilfe = new QPushButton(QStringLiteral("&Hilfe"), this);
    buttons->addWidget(BtnAlleLoeschen);
    buttons->addStretch();
    for (QPushButton* b : {BtnOK, BtnCancel, BtnHilfe}) {
        // Without this, a push button with the focus would take over the Enter key from BtnOK.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    BtnAlleLoeschen->setAutoDefault(false);
    BtnOK->setDefault(true);
    main->addLayout(buttons);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnAlleLoeschen, &QPushButton::clicked, this, [this] { AlleLoeschen(); });
}

// Takes over conditions up to the first one without a valid field, since the rows in use have to
// follow each other without a gap.
void TDlgDQOptionen::Load()
{
    const TSeriendruckInfo& sd = SeriendruckInfo();
    for (int32_t n = 0; n < Rows; ++n) {
        const TSDCondition& c = sd.Condition(n);
        if (c.FldIdx < 0 || c.FldIdx >= sd.FieldCount())
            break;
        // Must come before the values are set: choosing a field in an unused row clears its part,
        // comparison and value.
        ChooseFeld(n, c.FldIdx + 1);
        TRow& row = FRows[size_t(n)];
        row.Part = c.Part;
        row.Comp = c.Type;
        row.CaseIg = c.CaseIg;
        row.Value = c.Value;
        if (n > 0)
            row.Opp = c.Opp;
    }
    FFilling = true;
    CPUseFilter->setChecked(sd.UseFilter());
    FFilling = false;
    FSort1 = sd.SortFldIdx1() >= 0 && sd.SortFldIdx1() < sd.FieldCount() ? sd.SortFldIdx1() + 1 : 0;
    // A second key counts only together with a first one. An index outside the present fields,
    // such as 3 with three fields, is read as no key.
    FSort2 = FSort1 > 0 && sd.SortFldIdx2() >= 0 && sd.SortFldIdx2() < sd.FieldCount() ? sd.SortFldIdx2() + 1 : 0;
    RBAb1->setChecked(FSort1 > 0 && sd.SortType1() == sdst_Desc);
    RBAuf1->setChecked(!RBAb1->isChecked());
    RBAb2->setChecked(FSort2 > 0 && sd.SortType2() == sdst_Desc);
    RBAuf2->setChecked(!RBAb2->isChecked());
    Render();
}

// Keeps the rows in use gapless. A field chosen in an unused row prepares that row and the next;
// in a used row it replaces just the field. Choosing "(ohne)" clears the row if the next one is
// unused, and otherwise closes the gap by moving the rows below up.
void TDlgDQOptionen::ChooseFeld(int32_t N, int32_t Index)
{
    TRow& row = FRows[size_t(N)];
    if (Index > 0) {
        if (row.Feld == 0) {
            // A row coming into use: "Gleich", and the next row offers "Und" and "(ohne)".
            row.Comp = 0;
            row.Part.clear();
            row.Value.clear();
            if (N + 1 < Rows) {
                FRows[size_t(N + 1)].Opp = 0;
                FRows[size_t(N + 1)].Feld = 0;
            }
        }
        row.Feld = Index;
    } else if (N + 1 >= Rows || FRows[size_t(N + 1)].Feld == 0) {
        for (int32_t k = N; k < Rows; ++k) {
            TRow& r = FRows[size_t(k)];
            r.Feld = 0;
            r.Part.clear();
            r.Value.clear();
            r.Comp = -1;
            // Row N still offers its field box, so its "Und" or "Oder" stays; the rows after it
            // are blank and get -1, an empty box.
            if (k > N)
                r.Opp = -1;
        }
    } else {
        // The row below moves up, and with it every row after it.
        const TRow next = FRows[size_t(N + 1)];
        row.Part = next.Part;
        row.Comp = next.Comp;
        row.CaseIg = next.CaseIg;
        row.Value = next.Value;
        // The link moves with its condition: clearing B in "A Und B Oder C" leaves "A Oder C". In
        // the first row there is no link to keep.
        if (N > 0)
            row.Opp = next.Opp;
        ChooseFeld(N + 1, 0);
        row.Feld = next.Feld;
        if (N + 1 < Rows && FRows[size_t(N + 1)].Opp < 0)
            FRows[size_t(N + 1)].Opp = 0;
    }
    Render();
}

// Clearing the first key while a second is set moves the second up with its direction. The second
// group is then locked until a first key is chosen again.
void TDlgDQOptionen::ChooseSort1(int32_t Index)
{
    if (Index > 0) {
        FSort1 = Index;
        FSort2Locked = false;
    } else {
        if (FSort2 == 0) {
            FSort1 = 0;
            RBAuf1->setChecked(true);
        } else {
            // The second key's direction has to be read before RBAuf2 is checked further down, or
            // a descending key would arrive as ascending.
            FSort1 = FSort2;
            (RBAb2->isChecked() ? RBAb1 : RBAuf1)->setChecked(true);
        }
        FSort2 = 0;
        RBAuf2->setChecked(true);
        FSort2Locked = true;
    }
    Render();
}

// Without a field the direction means nothing, so it goes back to ascending for the next choice.
void TDlgDQOptionen::ChooseSort2(int32_t Index)
{
    FSort2 = Index;
    if (Index == 0)
        RBAuf2->setChecked(true);
    Render();
}

void TDlgDQOptionen::AlleLoeschen()
{
    if (PageControl->currentIndex() == 0) {
        // From the last row up, so each row finds the one below unused and is simply cleared. From
        // the top, with fields A, B, C, the first call would move B and C up, the second would
        // clear C, and B would remain.
        for (int32_t n = Rows - 1; n >= 0; --n)
            ChooseFeld(n, 0);
    } else {
        // The second key goes first; otherwise ChooseSort1(0) would move it up instead of leaving
        // no key.
        FSort2 = 0;
        ChooseSort1(0);
    }
}

// Shows the state in the controls and changes none of it, so handlers may call it after any
// change. A row is reachable when the row above has a field: with one condition set, the second
// row shows "(ohne)" and the third an empty box.
void TDlgDQOptionen::Render()
{
    FFilling = true;
    const bool filter = CPUseFilter->isChecked();
    for (int32_t n = 0; n < Rows; ++n) {
        const TRow& row = FRows[size_t(n)];
        // Unticking the check panel disables every row; its rows keep what they hold.
        const bool usable = filter && (n == 0 || FRows[size_t(n - 1)].Feld > 0);
        const bool used = usable && row.Feld > 0;
        CBFeld[size_t(n)]->setEnabled(usable);
        // Unlike usable, this leaves the filter tick out, so that an unticked filter greys the
        // rows but still shows their contents.
        const bool shown = n == 0 || FRows[size_t(n - 1)].Feld > 0;
        CBFeld[size_t(n)]->setCurrentIndex(shown ? row.Feld : -1);
        if (n > 0) {
            CBOpp[size_t(n)]->setEnabled(usable);
            CBOpp[size_t(n)]->setCurrentIndex(shown ? row.Opp : -1);
        }
        for (QWidget* w : std::initializer_list<QWidget*>{EdtPart[size_t(n)], BtnPart[size_t(n)], CBComp[size_t(n)],
                                                          BtnCaseIgnore[size_t(n)], EdtValue[size_t(n)],
                                                          BtnFunc[size_t(n)]})
            w->setEnabled(used);
        // Overrides the loop above for these two buttons, which also need their hook.
        BtnPart[size_t(n)]->setEnabled(used && OnTextFuncParams != nullptr);
        BtnFunc[size_t(n)]->setEnabled(used && OnAutoText != nullptr);
        const bool held = shown && row.Feld > 0;
        CBComp[size_t(n)]->setCurrentIndex(held ? row.Comp : -1);
        EdtPart[size_t(n)]->setText(held ? row.Part : QString());
        EdtValue[size_t(n)]->setText(held ? row.Value : QString());
        BtnCaseIgnore[size_t(n)]->setChecked(row.CaseIg);
        BtnCaseIgnore[size_t(n)]->setToolTip(row.CaseIg ? QStringLiteral("Groß-/Kleinschreibung\nwird nicht unterschieden")
                                                        : QStringLiteral("Groß-/Kleinschreibung\nwird unterschieden"));
    }
    CBSort1->setCurrentIndex(FSort1);
    CBSort2->setCurrentIndex(FSort2);
    RBAuf1->setEnabled(FSort1 > 0);
    RBAb1->setEnabled(FSort1 > 0);
    GBSort2->setEnabled(FSort1 > 0 && !FSort2Locked);
    RBAuf2->setEnabled(FSort2 > 0);
    RBAb2->setEnabled(FSort2 > 0);
    // Page 0 is the filter page, where clearing is offered only while the filter is ticked; the
    // sort page has no such switch.
    BtnAlleLoeschen->setEnabled(PageControl->currentIndex() != 0 || filter);
    FFilling = false;
}

// Opens the function dialog for the function at the caret, or for a new one. The sample it passes
// is the field's value with the functions in front attached: in "{ab|cd}" with the caret in "cd",
// InsertPos 4 leaves "{ab", so the sample ends in "{ab}".
void TDlgDQOptionen::TextPartButton(int32_t N)
{
    if (!OnTextFuncParams)
        return;
    QLineEdit* edit = EdtPart[size_t(N)];
    const TDQTextPartPos pos = DQTextPartAtCaret(edit->text(), edit->cursorPosition());
    TSeriendruckInfo& sd = SeriendruckInfo();
    const QString before = edit->text().left(std::max(0, pos.InsertPos - 1));
    QString chain = before.startsWith(u'{') ? before.mid(1) : before;
    if (chain.endsWith(u'|'))
        chain.chop(1);
    const QString sample = QStringLiteral("Þ") + sd.GetValue(FRows[size_t(N)].Feld - 1) +
        (chain.isEmpty() ? QString() : u'{' + chain + u'}');
    QString result;
    if (OnTextFuncParams(sample, pos.Function, result)) {
        int32_t caret = 0;
        FRows[size_t(N)].Part = DQInsertTextPart(edit->text(), pos, result, caret);
        Render();
        // Render sets the text anew, which puts the caret at the end, so the caret must be placed
        // afterwards.
        edit->setCursorPosition(caret);
    }
    edit->setFocus(Qt::OtherFocusReason);
}

// Offers the placeholder found in the edit for change, or an empty one to insert. The edit is
// changed directly, and its textChanged handler carries the new text into the row.
void TDlgDQOptionen::AutoTextButton(int32_t N)
{
    if (!OnAutoText)
        return;
    QLineEdit* edit = EdtValue[size_t(N)];
    int32_t start = 0;
    int32_t length = 0;
    const bool found = FindAutoTextInEdit(edit, start, length);
    // The start found counts from 1, QString from 0: in "a{!}b" a placeholder of length 3 at start
    // 2 is mid(1, 3).
    QString placeholder = found ? edit->text().mid(start - 1, length) : QString();
    if (OnAutoText(placeholder)) {
        if (found) {
            edit->setText(edit->text().replace(start - 1, length, placeholder));
            // The new placeholder is selected in its new length, which may differ from the old
            // one.
            edit->setSelection(start - 1, int(placeholder.size()));
        } else {
            edit->insert(placeholder);
        }
    }
    edit->setFocus(Qt::OtherFocusReason);
}

// Returning true swallows the key press, false lets the edit have it. This keeps typing from
// breaking up the braces and bars that the caret functions rely on.
bool TDlgDQOptionen::eventFilter(QObject* Watched, QEvent* Event)
{
    const auto it = std::find(EdtPart.begin(), EdtPart.end(), Watched);
    if (it != EdtPart.end() && Event->type() == QEvent::KeyPress) {
        auto* edit = static_cast<QLineEdit*>(Watched);
        const auto* key = static_cast<QKeyEvent*>(Event);
        if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Tab ||
            key->key() == Qt::Key_Backtab)
            return false;
        // Typing replaces the whole chain or fills an empty edit; nothing edits inside it.
        const bool whole = edit->text().isEmpty() || edit->selectedText() == edit->text();
        const bool character = !key->text().isEmpty() && (key->text()[0].isPrint() || key->key() == Qt::Key_Backspace);
        // Backspace counts as a character here and so empties a fully selected edit; Delete is
        // swallowed.
        if (character && whole && key->key() != Qt::Key_Delete)
            return false;
        return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

// Writes the rows and sort keys to the data source and closes, unless the filter leaves no record
// and the user declines to use it.
void TDlgDQOptionen::accept()
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    // Done before any condition changes: the position in the filtered list is turned into a record
    // number, which still holds after the list is rebuilt.
    sd.SetRecordNo(sd.GetFiltered(sd.FilteredNo()));
    const int32_t first = FRows[0].Feld - 1;
    sd.Condition(0).FldIdx = first;
    if (first < 0) {
        sd.SetUseFilter(false);
    } else {
        for (int32_t n = 0; n < Rows; ++n) {
            // The first unused row is still written, with field -1, and marks the end at which
            // Load stops. With two rows used, conditions 0 and 1 are filled, 2 gets -1 and those
            // after it stay untouched.
            if (n > 0 && FRows[size_t(n - 1)].Feld <= 0)
                break;
            TSDCondition& c = sd.Condition(n);
            const TRow& row = FRows[size_t(n)];
            c.FldIdx = row.Feld - 1;
            if (c.FldIdx < 0)
                continue;
            c.Part = row.Part.trimmed();
            // An empty box stands at -1, which is no comparison, so it is stored as the first
            // entry; the link below is treated alike.
            c.Type = SD_CompType(std::max(0, row.Comp));
            c.CaseIg = row.CaseIg;
            c.Value = row.Value;
            if (n > 0)
                c.Opp = SD_CompOpp(std::max(0, row.Opp));
        }
        sd.SetUseFilter(CPUseFilter->isChecked());
    }
    // Without a first key this stores -1. The second key is then not written, and Load ignores it.
    sd.SetSortFldIdx1(FSort1 - 1);
    if (FSort1 > 0) {
        sd.SetSortType1(RBAb1->isChecked() ? sdst_Desc : sdst_Asc);
        sd.SetSortFldIdx2(FSort2 - 1);
        if (FSort2 > 0)
            sd.SetSortType2(RBAb2->isChecked() ? sdst_Desc : sdst_Asc);
    }
    // Comes after all conditions and sort keys are set, because the count tested below has to
    // reflect the new filter.
    sd.GetFilteredRecords();
    sd.SyncFiltered();
    LayoutModified = true;
    if (sd.FilteredCount() == 0) {
        const QStringList lines{QStringLiteral("Es gibt aktuell keine Datensätze die"),
                                QStringLiteral("den aktuellen Filtern entsprechen!"), QString(),
                                QStringLiteral("Möchten Sie die aktuellen Filter"),
                                QStringLiteral("trotzdem verwenden?  ")};
        int32_t answer;
        // The hook replaces the message box and must answer with the same codes; anything but
        // mrYes keeps the dialog open.
        if (OnWarnung) {
            answer = OnWarnung(lines);
        } else {
            TExtDialog dialog(this);
            dialog.DialogType = mtWarning;
            dialog.Title = QStringLiteral("Warnung!");
            dialog.Info = lines;
            dialog.SetBtnSystem({mbYes, mbNo});
            answer = dialog.Execute();
        }
        if (answer != mrYes)
            return;
    }
    QDialog::accept();
}

// Builds a new dialog for each call, so the field names and conditions are read afresh. True means
// the settings were accepted, and the record list then recounts its pages.
bool TDlgDQOptionen::Execute()
{
    TDlgDQOptionen dialog;
    return dialog.exec() == QDialog::Accepted;
}
