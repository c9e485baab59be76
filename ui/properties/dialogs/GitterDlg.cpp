/*
 * Lets the user edit a page grid, its catch distance and its snap raster in one modal dialog.
 * Execute fills the inputs from the grid through Show, runs the dialog and, only if it ends with
 * code 6, records an undo step and writes the inputs back through Store. The grid holds its
 * lengths in tenths of a millimetre and the inputs hold millimetres, so Show divides by 10 and
 * Store multiplies by 10. The spacings govern the limits of the offsets and catch distances, which
 * UpdateRanges recomputes after a spacing changes.
 */
#include "ui/properties/dialogs/GitterDlg.h"

#include "ui/controls/dialogs/QVN_ViewerStuff.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/properties/dialogs/RangeErrorMsg.h"
#include "workspace/Hilfslinien.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Precision counts decimals and also picks the step: 0 gives whole millimetres, anything else
// steps of 0.1.
TFloatInput* MakeInput(QWidget* Parent, double Min, double Max, int32_t Precision)
{
    auto* input = new TFloatInput(Parent);
    input->SetMin(Min);
    input->SetMax(Max);
    input->SetIncrement(Precision == 0 ? 1.0 : 0.1);
    input->SetPrecision(Precision);
    return input;
}

void SetRange(TFloatInput* Input, double A, double B)
{
    const double lo = std::min(A, B), hi = std::max(A, B);
    Input->SetMin(lo);
    Input->SetMax(hi);
    const double v = Input->Value();
    if (v < lo || v > hi)
        Input->ApplyValue(std::clamp(v, lo, hi));
}

// Two inputs for horizontal and vertical under a caption, in millimetres.
void AddRow(QGridLayout* Grid, int Row, const QString& Caption, TFloatInput* X, TFloatInput* Y)
{
    // The labels are made without a parent; the layout gives them one, so Grid must already be
    // installed on a widget.
    Grid->addWidget(new QLabel(Caption), Row, 0);
    Grid->addWidget(X, Row, 1);
    Grid->addWidget(Y, Row, 2);
    Grid->addWidget(new QLabel(QStringLiteral("mm")), Row, 3);
    // A wider caption or note below widens the column after the unit, not the boxes' columns.
    Grid->setColumnStretch(3, 1);
}

} // namespace

double RasterOffsetLimit(double Raster)
{
    // From 1 mm on the offset stays a millimetre short of the raster; a finer raster would turn that
    // range inside out, so there it stays one step (0.1 mm) short.
    return Raster >= 1 ? Raster - 1 : std::max(0.0, Raster - 0.1);
}

TDlgGitterlinien::TDlgGitterlinien(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("DlgGitterlinien"));
    setWindowTitle(QStringLiteral("Gitterlinien bearbeiten:"));
    auto* box = new QVBoxLayout(this);

    auto* gitter = new QGroupBox(QStringLiteral("Gitterlinien:"), this);
    auto* g = new QGridLayout(gitter);
    g->addWidget(new QLabel(QStringLiteral("Horizontal"), gitter), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Vertikal"), gitter), 0, 2);
    FIGitterX = MakeInput(gitter, 1, 50, 0);
    FIGitterY = MakeInput(gitter, 1, 50, 0);
    AddRow(g, 1, QStringLiteral("Abstand:"), FIGitterX, FIGitterY);
    // The starting limits are those of the widest spacing: 50 - 1 = 49 here, 50 / 2 = 25 for the
    // catch distance and 10 - 1 = 9 for the raster offset.
    FIGVersatzX = MakeInput(gitter, -49, 49, 0);
    FIGVersatzY = MakeInput(gitter, -49, 49, 0);
    AddRow(g, 2, QStringLiteral("Versatz:"), FIGVersatzX, FIGVersatzY);
    CBSichtbar = new QCheckBox(QStringLiteral("Anzeigen"), gitter);
    g->addWidget(CBSichtbar, 3, 1, 1, 2);
    box->addWidget(gitter);

    CPEinfangen = new QGroupBox(QStringLiteral("Objekte \"einfangen\":"), this);
    // Unchecking the box disables the distances inside it, but Store still writes them, so they
    // are kept for the next time.
    CPEinfangen->setCheckable(true);
    auto* f = new QGridLayout(CPEinfangen);
    FIFangDeltaX = MakeInput(CPEinfangen, 0.1, 25, 1);
    FIFangDeltaY = MakeInput(CPEinfangen, 0.1, 25, 1);
    AddRow(f, 0, QStringLiteral("Abstand:"), FIFangDeltaX, FIFangDeltaY);
    f->addWidget(new QLabel(QStringLiteral("von der Gitterlinie, ab der\nein Objekt von der Linie\nangezogen wird."),
                            CPEinfangen),
                 1, 1, 1, 3);
    box->addWidget(CPEinfangen);

    auto* raster = new QGroupBox(QStringLiteral("Raster:"), this);
    auto* r = new QGridLayout(raster);
    FIRasterX = MakeInput(raster, 0.1, 10, 1);
    FIRasterY = MakeInput(raster, 0.1, 10, 1);
    AddRow(r, 0, QStringLiteral("Abstand:"), FIRasterX, FIRasterY);
    FIRVersatzX = MakeInput(raster, -9, 9, 1);
    FIRVersatzY = MakeInput(raster, -9, 9, 1);
    AddRow(r, 1, QStringLiteral("Versatz:"), FIRVersatzX, FIRVersatzY);
    CBeinrasten = new QCheckBox(QStringLiteral("Objekte rasten beim Verschieben mit der Maus ein."), raster);
    r->addWidget(CBeinrasten, 2, 0, 1, 4);
    box->addWidget(raster);

    auto* knoepfe = new QHBoxLayout;
    BtnOK = new QPushButton(QStringLiteral("Übernehmen"), this);
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Verwerfen"), this);
    auto* hilfe = new QPushButton(QStringLiteral("Hilfe"), this);
    knoepfe->addStretch();
    for (QPushButton* b : {BtnOK, BtnCancel, hilfe})
        knoepfe->addWidget(b);
    box->addLayout(knoepfe);
    // Execute compares the result with this 6. Esc ends a QDialog with 0, so it counts as a
    // refusal just like the 7 below.
    connect(BtnOK, &QPushButton::clicked, this, [this] { done(6); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { done(7); });
    // Must exist before the loop below, which passes its raw pointer to the handlers; the dialog
    // keeps ownership.
    MsgRangeError = MakeRangeErrorMsg(this, QStringLiteral("Der eingegebene Wert muss"));
    for (TFloatInput* input : {FIGitterX, FIGitterY, FIGVersatzX, FIGVersatzY, FIFangDeltaX, FIFangDeltaY, FIRasterX,
                               FIRasterY, FIRVersatzX, FIRVersatzY})
        input->OnRangeError = RangeErrorHandler(MsgRangeError.get());
    connect(hilfe, &QPushButton::clicked, this, [] { ShowProgramHelp(111); });
    // Only spacings are wired, since no range depends on an offset or a catch distance.
    for (TFloatInput* spacing : {FIGitterX, FIGitterY, FIRasterX, FIRasterY})
        spacing->OnChangeValue = [this](TObject*) { UpdateRanges(); };
}

// A grid spacing of 20 allows offsets from -19 to 19 and catch distances from 0.1 to 10; a spacing
// of 1 allows offset 0 only. The std::max keeps the upper catch limit from falling below the lower
// one.
void TDlgGitterlinien::UpdateRanges()
{
    const double gx = FIGitterX->Value(), gy = FIGitterY->Value();
    SetRange(FIGVersatzX, 1 - gx, gx - 1);
    SetRange(FIGVersatzY, 1 - gy, gy - 1);
    SetRange(FIFangDeltaX, 0.1, std::max(0.1, gx / 2));
    SetRange(FIFangDeltaY, 0.1, std::max(0.1, gy / 2));
    SetRange(FIRVersatzX, -RasterOffsetLimit(FIRasterX->Value()), RasterOffsetLimit(FIRasterX->Value()));
    SetRange(FIRVersatzY, -RasterOffsetLimit(FIRasterY->Value()), RasterOffsetLimit(FIRasterY->Value()));
}

void TDlgGitterlinien::Show(const TGitter* Gitter)
{
    // The spacings go in first because the ranges are computed from them; otherwise the offsets
    // would meet limits left from other spacings. With GitterX 200 (20 mm), a stored GVersatzX of
    // 300 (30 mm) ends at 19.
    FIGitterX->ApplyValue(Gitter->GitterX / 10.0);
    FIGitterY->ApplyValue(Gitter->GitterY / 10.0);
    FIRasterX->ApplyValue(Gitter->RasterX / 10.0);
    FIRasterY->ApplyValue(Gitter->RasterY / 10.0);
    UpdateRanges();
    FIGVersatzX->ApplyValue(Gitter->GVersatzX / 10.0);
    FIGVersatzY->ApplyValue(Gitter->GVersatzY / 10.0);
    FIFangDeltaX->ApplyValue(Gitter->FangDeltaX / 10.0);
    FIFangDeltaY->ApplyValue(Gitter->FangDeltaY / 10.0);
    FIRVersatzX->ApplyValue(Gitter->RVersatzX / 10.0);
    FIRVersatzY->ApplyValue(Gitter->RVersatzY / 10.0);
    UpdateRanges(); // stored values outside the ranges are pulled in
    CBSichtbar->setChecked(Gitter->Sichtbar);
    CPEinfangen->setChecked(Gitter->Einfangen);
    CBeinrasten->setChecked(Gitter->Einrasten);
}

// Must cover the same fields as Show: one that is shown but not written here would silently lose
// the user's edit. An input of 5.5 is stored as 55.
void TDlgGitterlinien::Store(TGitter* Gitter) const
{
    Gitter->GitterX = float(FIGitterX->Value() * 10);
    Gitter->GitterY = float(FIGitterY->Value() * 10);
    Gitter->GVersatzX = float(FIGVersatzX->Value() * 10);
    Gitter->GVersatzY = float(FIGVersatzY->Value() * 10);
    Gitter->Sichtbar = CBSichtbar->isChecked();
    Gitter->Einfangen = CPEinfangen->isChecked();
    Gitter->FangDeltaX = float(FIFangDeltaX->Value() * 10);
    Gitter->FangDeltaY = float(FIFangDeltaY->Value() * 10);
    Gitter->RasterX = float(FIRasterX->Value() * 10);
    Gitter->RasterY = float(FIRasterY->Value() * 10);
    Gitter->RVersatzX = float(FIRVersatzX->Value() * 10);
    Gitter->RVersatzY = float(FIRVersatzY->Value() * 10);
    Gitter->Einrasten = CBeinrasten->isChecked();
}

// Without a grid no dialog appears and the answer is false. The grid stays untouched until the
// user has accepted.
bool TDlgGitterlinien::Execute(TGitter* Gitter, int32_t SeitenID, QWidget* Parent)
{
    if (!Gitter)
        return false;
    TDlgGitterlinien dlg(Parent);
    dlg.Show(Gitter);
    if (dlg.exec() != 6)
        return false;
    // Has to run before Store, while the grid still holds the old values; afterwards the undo step
    // would record the new ones.
    if (GlobalUndoRedo)
        GlobalUndoRedo->AddUndoGrid(SeitenID, Gitter, true);
    dlg.Store(Gitter);
    return true;
}

// Defined here, where TExtDialog is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
TDlgGitterlinien::~TDlgGitterlinien() = default;
