#include "app/mainwindow/PictureCommands.h"

#include "app/mainwindow/FrmMain.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainCommands.h"
#include "document/fields/Felder.h"
#include "document/fields/FieldKinds.h"
#include "document/fields/TGA_Felder.h"
#include "document/layout/Layer.h"
#include "document/layout/LayoutBasis.h"
#include "foundation/settings/ExtClipboard.h"
#include "foundation/settings/Zentral.h"
#include "pictures/ui/BildQuelleDlg.h"
#include "platform/rtl/Lists.h"
#include "platform/vcl/VclTypes.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/dialogs/Status.h"
#include "workspace/edit/EditStuff.h"
#include "workspace/edit/LayoutMouse.h"
#include "workspace/edit/TGA_EditStuff.h"
#include "workspace/layoutwindow/LayoutWindow.h"
#include "platform/rtl/SysUtils.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QScopeGuard>

#include <cmath>

namespace {

const QString PasteUndoText = QStringLiteral("neu (aus Zwischenablage)");

// The clipboard's picture in 32-bit pixels, whatever the copying program offered (palettes of one bit
// among them), or a null image.
QImage ClipboardImage()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasImage())
        return QImage();
    return qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TPictureCommands::TPictureCommands(TFrmMain* Form, TMainActions* Actions, TLayoutMouse* Mouse, TMainCommands* Commands)
    : QObject(Commands), FForm(Form), FActions(Actions), FMouse(Mouse), FCommands(Commands)
{
    RunDialog = [](TDlgBildQuelle* Dialog) { return int32_t(Dialog->exec()); };
    Actions->HandleItem(QStringLiteral("MIBildEigenschaften"), [this] { EditPictureSource(); });
    Actions->Handle(QStringLiteral("AcEditPasteBild"), [this] { PasteBild(false); });
    // The sheet pop-up's entry pastes where the pop-up was opened; the menu and tool bar at the margin.
    if (QAction* popup = Actions->Item(QStringLiteral("PMEditPasteBild"))) {
        QObject::disconnect(popup, &QAction::triggered, nullptr, nullptr);
        QObject::connect(popup, &QAction::triggered, this, [this] {
            if (FActions->Item(QStringLiteral("AcEditPasteBild"))->isEnabled())
                PasteBild(true);
        });
    }
    QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdatePasteState(); });
    UpdatePasteState();
}

void TPictureCommands::UpdatePasteState()
{
    FActions->Enable(QStringLiteral("AcEditPasteBild"), ExtClipboard()->HasGraphic());
}

bool TPictureCommands::EditPictureSource()
{
    const TFieldKind* kind = FieldKindOf(AktFeld);
    if (!kind || !kind->Picture.Source)
        return false;
    TFeldBasis* bild = AktFeld;
    FMouse->SetWorkCursor(crDefault);
    TDlgBildQuelle* dialog = PictureDialog();
    dialog->Begin(kind->Picture.Source(bild), ProgKind == 12);
    int32_t result = mrNo;
    {
        // Finish ends the run also when the run fails.
        auto finish = qScopeGuard([&] { dialog->Finish(mrNo); });
        result = RunDialog(dialog);
        finish.dismiss();
    }
    // The undo step records the field as it was, before the dialog writes the picture back.
    if (result == mrYes)
        AddUndo(usGeaendert, QStringLiteral("Bild geändert"), {bild});
    const bool taken = dialog->Finish(result);
    if (taken) {
        // The kept pictures of the field show the picture as it was: the work area draws it anew.
        bild->FreeMoveBitmap();
        bild->FreeShowBitmap();
        bild->UpdateInspektorNode();
        FMouse->SetPreviewUpdate(true);
        FForm->LayoutWindow()->Preview()->Invalidate();
        LayoutModified = true;
        FCommands->ShowFeldInfos();
        FCommands->CheckItems();
    }
    FForm->LayoutWindow()->LayoutUpdate();
    return taken;
}

void TPictureCommands::AddPictureField(TFeldBasis* Feld)
{
    Feld->SetWidth(500);
    Feld->SetHeight(500);
    Feld->SetIstNeu(false);
    AktFeld = Feld;
    if (TLayer* layer = AktLayer())
        layer->AddFeld(Feld);
    else
        FForm->Felder()->Add(Feld);
    AddUndo(usNeu, PasteUndoText, {Feld});
    FForm->LayoutWindow()->LayoutUpdate();
    QApplication::processEvents();
}

void TPictureCommands::FinishNewFields(TFeldBasis* Last)
{
    GlobalTGAEditHelper()->AddSelBuffer(Last, true);
    AktFeld = Last;
    FMouse->SetHitArea(haBRight);
    FMouse->SetPreviewUpdate(true);
    FCommands->ShowFeldInfos();
    FForm->LayoutWindow()->Preview()->Invalidate();
    FForm->LayoutWindow()->LayoutUpdate();
    LayoutModified = true;
    FCommands->CheckItems();
}

void TPictureCommands::PasteBild(bool FromPopup)
{
    // From the pop-up: the current region at the pop-up's point; else the current field's region at
    // its top left margin corner.
    TLayoutBereich* bereich = AktBereich;
    if (!FromPopup && AktFeld && AktFeld->Bereich())
        bereich = AktFeld->Bereich();
    const TFieldKind* bildArt = PictureFieldKind(false);
    if (!bereich || FMouse->Komplett || !FForm->Felder() || !bildArt)
        return;
    TPreview* preview = FForm->LayoutWindow()->Preview();
    QPoint pos;
    if (FromPopup) {
        pos = QPoint(FMouse->LastMouseX(), FMouse->LastMouseY());
    } else {
        // Positions are on the sheet: the margins count from the region's corner, so that the picture
        // lands inside the label wherever the label lies on the sheet.
        const TGPRectF r = bereich->PaintRect();
        pos = QPoint(int32_t(std::lround(r.X + bereich->RandLinks())), int32_t(std::lround(r.Y + bereich->RandOben())));
    }

    const QImage image = ClipboardImage();
    if (!image.isNull()) {
        TFeldBasis* neu = bildArt->Picture.FromImage(image, bereich, preview, float(pos.x()), float(pos.y()));
        AddPictureField(neu);
        FinishNewFields(neu);
        return;
    }

    TStringList files;
    ExtClipboard()->GetGraphicFiles(&files);
    if (files.Count() == 0)
        return;
    if (files.Count() > 1) {
        TExtDialog dlg(FForm);
        dlg.Title = QStringLiteral("Mehrere Bilder in Zwischenablage:");
        dlg.Info = {QStringLiteral("In der Zwischenablage befinden sich %d Bilder."),
                    QStringLiteral("Jedes dieser Bilder erzeugt ein eigenes Bild-Objekt."),
                    QStringLiteral("Es werden also %d neue Bild-Objekte erzeugt."), QString(),
                    QStringLiteral("Mit dem Einfügen fortfahren?")};
        dlg.DialogType = mtConfirmation;
        dlg.SetBtnSystem({mbYes, mbAbort});
        if (dlg.ExecuteParams({files.Count(), files.Count()}) != mrYes)
            return;
    }
    TFrmStatus* status = FrmStatus();
    status->ShowStatus(CountNoun(files.Count(), QStringLiteral("Bild"), QStringLiteral("Bilder")) + QStringLiteral(" aus Zwischenablage einfügen ..."), files.Count());
    const auto hide = qScopeGuard([status] { status->Hide(); });
    TFeldBasis* letztes = nullptr;
    try {
        for (int32_t i = 0; i < files.Count(); ++i) {
            TFeldBasis* feld =
                bildArt->Picture.FromFile(files.Strings(i), bereich, preview, float(pos.x()), float(pos.y()));
            AddPictureField(feld);
            pos = NextFieldPosition(pos, feld->Width(), feld->Height(), bereich);
            letztes = feld;
            status->OneStep();
        }
    } catch (...) {
        // The fields made before a file failed stay, as they were recorded for undo.
        if (letztes)
            FinishNewFields(letztes);
        throw;
    }
    FinishNewFields(letztes);
}
