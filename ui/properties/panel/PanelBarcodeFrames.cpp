// The barcode fields' frames in the panel: content and add-on of the linear code, content and
// options of the two-dimensional code, and the font of the human-readable line of each.
#include "ui/properties/panel/Eigenschaften.h"

#include "fields/barcode/BarcodeFeld.h"
#include "fields/barcode/BarcodeTypes.h"
#include "fields/barcode/Feld2DBarcode.h"
#include "fields/barcode/FeldStrichcode.h"
#include "ui/controls/richedit/MyRichEdit.h"
#include "ui/properties/barcode/BarcodeDlgFrames.h"
#include "ui/properties/barcode/TGA_Feld2DBarcodeDlg.h"
#include "ui/properties/barcode/TGA_FeldStrichcodeDlg.h"
#include "ui/properties/frames/FraSchrift.h"
#include "workspace/layoutwindow/Preview.h"

#include <QEvent>
#include <QFocusEvent>
#include <QTimer>

#include <functional>

namespace {

bool HasBarcodeAddOn(const TFeldStrichcode* F)
{
    const TBarcode1DType t = F->BarcodeType();
    return t == btEAN13 || t == btUPC_A || t == btUPC_E;
}

// The font frame of a barcode list; both lists have one of their own.
void RegisterBarcodeFont(TFieldProps& P, const char* Name)
{
    QWidget* owner = P.Owner();
    P.RegisterFrame(QString::fromLatin1(Name), [&P, owner] {
        auto* f = new TFraSchrift(owner);
        f->OnChange = [&P, f](TObject*) {
            if (auto* feld = dynamic_cast<TBarcodeFeld*>(P.AktFeldProps())) {
                feld->SetUseParentFont(f->AktUseParentFont());
                feld->ResetTextChars();
                P.DoFieldChanged(QStringLiteral("(Schrift geändert)"));
            }
        };
        return f;
    });
}

void ShowBarcodeFont(TFieldProps& P, const char* Name, TBarcodeFeld* F)
{
    if (auto* schrift = P.FrameAs<TFraSchrift>(Name))
        schrift->SetInfos(F->DefinedFont(), F->ParentFont(), F->UseParentFont(), QString(),
                          QStringLiteral("Schrift der Klartextzeile auswählen:"));
}

// Tells the panel when a box loses the keyboard focus, with the reason.
class TFocusOutFilter : public QObject {
public:
    TFocusOutFilter(QObject* Parent, std::function<void(Qt::FocusReason)> OnFocusOut)
        : QObject(Parent), FOnFocusOut(std::move(OnFocusOut))
    {
    }
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::FocusOut)
            FOnFocusOut(static_cast<QFocusEvent*>(Event)->reason());
        return false;
    }

private:
    std::function<void(Qt::FocusReason)> FOnFocusOut;
};

// The panel refuses what the dialog refuses: a type, content or option the code cannot show gives the
// dialog's message, and the field goes back to what it was before the edit (no undo step). Content
// still being typed in TypingBox is held back until the person leaves the box. Reshow shows the field
// again in the frames (not while the panel is leaving it). True when the field's data is refused or
// held back.
bool BarcodeDataHeld(TFieldProps& P, TBarcodeFeld* Feld, QWidget* TypingBox = nullptr, bool Reshow = true)
{
    if (!Feld || Feld != P.AktFeldProps() || Feld->DataError().isEmpty())
        return false;
    if (TypingBox && TypingBox->hasFocus())
        return true;
    BarcodeDataAccepted(P.Owner(), Feld);
    if (const TFeldBasis* vorher = P.OldFeld(); vorher && P.AktFeldProps() == Feld) {
        Feld->CopyValues(vorher);
        Feld->ResetTextChars();
        if (TPreview* preview = Feld->Preview())
            preview->Invalidate();
        if (Reshow)
            P.ShowProps(Feld);
    }
    return true;
}

// Leaving the content box judges content held back while it was typed (not a switch to another window
// or a pop-up menu, which come back to it).
template <class TFrame>
void JudgeOnLeaving(TFieldProps& P, TFrame* F)
{
    auto* filter = new TFocusOutFilter(F->REText, [&P, F](Qt::FocusReason Reason) {
        if (Reason == Qt::ActiveWindowFocusReason || Reason == Qt::PopupFocusReason)
            return;
        if (F->Timer1->isActive())
            F->FlushTyping();
        else
            BarcodeDataHeld(P, F->Feld());
    });
    F->REText->installEventFilter(filter);
}

// Typing in a frame is reported after a pause; a frame that is hidden delivers it at once or drops it.
template <class TFrame>
void FlushOrStop(QWidget* W, bool Deliver)
{
    auto* f = static_cast<TFrame*>(W);
    if (Deliver)
        f->FlushTyping();
    else
        f->Timer1->stop();
}

// As above; content that cannot be shown is refused before the panel leaves its field.
template <class TFrame>
std::function<void(QWidget*, bool)> FlushOrRefuse(TFieldProps& P)
{
    return [&P](QWidget* W, bool Deliver) {
        FlushOrStop<TFrame>(W, Deliver);
        if (Deliver)
            BarcodeDataHeld(P, static_cast<TFrame*>(W)->Feld(), nullptr, false);
    };
}

} // namespace

void RegisterBarcodePanelFrames(TFieldProps& P)
{
    QWidget* owner = P.Owner();
    const auto akt = [&P] { return P.AktFeldProps(); };

    P.RegisterFrame(
        QStringLiteral("TFraObjStrichcode"),
        [&P, owner, akt] {
            auto* f = new TFraObjStrichcode(owner);
            f->OnTypeChanged = [&P, f](TObject*) {
                // The add-on belongs to EAN-13, UPC-A and UPC-E only.
                if (auto* zusatz = P.FrameAs<TFraBarcodeZusatz>("TFraBarcodeZusatz"); zusatz && f->Feld()) {
                    zusatz->SetInfos(f->Feld());
                    zusatz->setEnabled(HasBarcodeAddOn(f->Feld()));
                }
            };
            f->OnChanged = [&P, akt, f](TObject*) {
                if (TFeldBasis* feld = akt(); feld && f->Feld() == feld && !BarcodeDataHeld(P, f->Feld(), f->REText))
                    P.DoFieldChanged(QStringLiteral("(Strichcode-Angaben geändert)"));
            };
            f->OnSDChanged = [&P](TObject* sender) { P.DoSerTextChanged(sender); };
            JudgeOnLeaving(P, f);
            return f;
        },
        FlushOrRefuse<TFraObjStrichcode>(P));
    P.RegisterFrame(
        QStringLiteral("TFraBarcodeZusatz"),
        [&P, owner, akt] {
            auto* f = new TFraBarcodeZusatz(owner);
            f->OnChanged = [&P, akt, f](TObject*) {
                if (TFeldBasis* feld = akt(); feld && f->Feld() == feld)
                    P.DoFieldChanged(QStringLiteral("(Code-Zusatz geändert)"));
            };
            return f;
        },
        FlushOrStop<TFraBarcodeZusatz>);
    RegisterBarcodeFont(P, "TFraStrichcodeSchrift");

    P.RegisterFrame(
        QStringLiteral("TFraObj2DBarcode"),
        [&P, owner, akt] {
            auto* f = new TFraObj2DBarcode(owner);
            f->OnTypeChanged = [&P, f](TObject*) {
                if (auto* optionen = P.FrameAs<TFraBarcode2DOptionen>("TFraBarcode2DOptionen"); optionen && f->Feld())
                    optionen->setEnabled(optionen->ChangeBarcodeType(f->Feld()->BarcodeType()));
            };
            f->OnChanged = [&P, akt, f](TObject*) {
                if (TFeldBasis* feld = akt(); feld && f->Feld() == feld && !BarcodeDataHeld(P, f->Feld(), f->REText))
                    P.DoFieldChanged(QStringLiteral("(2D-Code-Angaben geändert)"));
            };
            f->OnSDChanged = [&P](TObject* sender) { P.DoSerTextChanged(sender); };
            JudgeOnLeaving(P, f);
            return f;
        },
        FlushOrRefuse<TFraObj2DBarcode>(P));
    P.RegisterFrame(QStringLiteral("TFraBarcode2DOptionen"), [&P, owner, akt] {
        auto* f = new TFraBarcode2DOptionen(owner);
        f->OnChanged = [&P, akt, f](TObject*) {
            if (TFeldBasis* feld = akt(); feld && f->Feld() == feld && !BarcodeDataHeld(P, f->Feld()))
                P.DoFieldChanged(QStringLiteral("(2D-Code-Optionen geändert)"));
        };
        return f;
    });
    RegisterBarcodeFont(P, "TFraBarcodeSchrift");

    // A new data source or record reaches the frames that list merge fields.
    P.RegisterFrameService(QStringLiteral("TFraObjStrichcode"), TFrameService::Seriendruck,
                           [](QWidget* f) { static_cast<TFraObjStrichcode*>(f)->UpdateSeriendruck(); });
    P.RegisterFrameService(QStringLiteral("TFraBarcodeZusatz"), TFrameService::Seriendruck,
                           [](QWidget* f) { static_cast<TFraBarcodeZusatz*>(f)->UpdateSeriendruck(); });
    P.RegisterFrameService(QStringLiteral("TFraObj2DBarcode"), TFrameService::Seriendruck,
                           [](QWidget* f) { static_cast<TFraObj2DBarcode*>(f)->UpdateSeriendruck(); });

    P.RegisterBinding(ftStrichCode, [&P](TFeldBasis* F) {
        auto* feld = static_cast<TFeldStrichcode*>(F);
        if (auto* obj = P.FrameAs<TFraObjStrichcode>("TFraObjStrichcode"))
            obj->SetInfos(feld);
        if (auto* zusatz = P.FrameAs<TFraBarcodeZusatz>("TFraBarcodeZusatz")) {
            zusatz->SetInfos(feld);
            zusatz->setEnabled(HasBarcodeAddOn(feld));
        }
        ShowBarcodeFont(P, "TFraStrichcodeSchrift", feld);
    });
    P.RegisterBinding(ft2DBarcode, [&P](TFeldBasis* F) {
        auto* feld = static_cast<TFeld2DBarcode*>(F);
        if (auto* obj = P.FrameAs<TFraObj2DBarcode>("TFraObj2DBarcode"))
            obj->SetInfos(feld);
        if (auto* optionen = P.FrameAs<TFraBarcode2DOptionen>("TFraBarcode2DOptionen")) {
            optionen->SetInfos(feld);
            optionen->setEnabled(optionen->ChangeBarcodeType(feld->BarcodeType()));
        }
        ShowBarcodeFont(P, "TFraBarcodeSchrift", feld);
    });
}
