#include "ui/properties/dialogs/ShapeDlg.h"

#include "fields/graphic/FeldShape.h"
#include "fields/text/ui/FraTextInfos.h"
#include "foundation/settings/Basics.h"
#include "text/effects/TextInfo.h"
#include "ui/controls/KeptWindow.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/edits/PromptEditing.h"
#include "ui/properties/frames/FraEinrastpunkt.h"
#include "ui/properties/frames/FraLageGroesse.h"
#include "ui/properties/frames/FraRahmen.h"
#include "ui/properties/frames/FraSchatten.h"
#include "ui/properties/frames/FraSchrift.h"
#include "ui/properties/frames/FraSchriftEffekte.h"
#include "ui/properties/frames/FraShape.h"
#include "ui/properties/frames/FraText.h"
#include "platform/vcl/Timer.h"

#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>

#include <utility>

namespace {

TFeldDialogState& ShapeDlgState()
{
    static TFeldDialogState state;
    return state;
}

const QString& ShapeTextPrompt()
{
    static const QString prompt = QStringLiteral("Geben Sie hier den Text ein,\nder innerhalb des Shapes erscheinen soll.");
    return prompt;
}

// A page holding one frame.
template <class TFrame>
TFrame* HostFrame(QWidget* Page, bool Stretch)
{
    auto* l = new QVBoxLayout(Page);
    auto* f = new TFrame(Page);
    l->addWidget(f, Stretch ? 1 : 0);
    if (!Stretch)
        l->addStretch(1);
    return f;
}

} // namespace

TDlgFeldShape::TDlgFeldShape(QWidget* Parent) : TFeldDialog(Parent)
{
    setWindowTitle(QStringLiteral("Eigenschaften des Shapes:"));
    setProperty("HelpContext", 88);
    TSOuterForm = AddPage(QStringLiteral("Äußere Form"), 16, 42);
    TSTextSchrift = AddPage(QStringLiteral("Text + Schrift"), 270, 44);
    TSTextFormat = AddPage(QStringLiteral("Textformatierung"), 273, 62);
    TSSchriftEffekte = AddPage(QStringLiteral("Schrifteffekte"), 271, 0);
    TSRahmenFuellung = AddPage(QStringLiteral("Rahmen + Füllung"), 269, 0);
    TSSchatten = AddPage(QStringLiteral("Formschatten"), 274, 255);
    TSLageGroesse = AddPage(QStringLiteral("Lage + Größe des Shapes"), 267, 2);
    TSEinrastpunkt = AddPage(QStringLiteral("Einrastpunkt"), 266, 113);

    FraObjShape = HostFrame<TFraObjShape>(TSOuterForm, true);
    FraObjShape->OnShapeChanged = [this](TObject*) { Changed(); };

    {
        auto* innen = new QWidget;
        auto* l = new QVBoxLayout(innen);
        l->setContentsMargins(0, 0, 0, 0);
        FraText = new TFraText(innen);
        l->addWidget(FraText, 1);
        FraSchrift = new TFraSchrift(innen);
        l->addWidget(FraSchrift);
        ScrollingPage(TSTextSchrift, innen);
    }
    FraText->MmText->SetPrompt(ShapeTextPrompt());
    FraText->OnChange = [this](TObject*) { Changed(); };
    FraSchrift->OnChange = [this](TObject*) {
        OrgFeld()->SetUseParentFont(FraSchrift->AktUseParentFont());
        FOrgFeld->ResetTextChars();
        Changed();
    };
    FraSchrift->OnChangeInput = [this](TObject*) { ChangedInput(); };

    FraTextInfos = HostFrame<TFraTextInfos>(TSTextFormat, true);
    FraTextInfos->OnChange = [this](TObject*) {
        FOrgFeld->ResetTextChars();
        Changed();
    };
    FraTextInfos->OnChangeInput = [this](TObject*) { ChangedInput(); };

    FraSchriftEffekte = HostFrame<TFraSchriftEffekte>(TSSchriftEffekte, true);
    FraSchriftEffekte->OnChange = [this](TObject*) {
        FOrgFeld->ResetTextChars();
        Changed();
    };
    FraSchriftEffekte->OnChangeInput = [this](TObject*) { ChangedInput(); };
    FraSchriftEffekte->OnGetCharCount = [this](TObject*) {
        int32_t n = 0;
        for (QChar c : OrgFeld()->Text())
            if (c.unicode() > 32)
                ++n;
        return std::max(n, 4);
    };

    FraRahmenFuellung = new TFraRahmenFuellung;
    ScrollingPage(TSRahmenFuellung, FraRahmenFuellung);
    FraRahmenFuellung->OnChangeRahmen = [this](TObject*) {
        FOrgFeld->ResetPaths();
        FOrgFeld->ResetTextChars();
        Changed();
    };
    FraRahmenFuellung->OnChangeFuellung = [this](TObject*) { Changed(); };
    FraRahmenFuellung->OnChangeDrehen = [this](TObject*) { Changed(); };

    FraSchatten = HostFrame<TFraSchatten>(TSSchatten, false);
    FraSchatten->OnChange = [this](TObject*) { Changed(); };

    FraLageGroesse = HostFrame<TFraLageGroesse>(TSLageGroesse, true);
    WirePosition(FraLageGroesse, true);
    FraLageGroesse->OnBereichChanged = [this](TObject*) {
        FraSchrift->UpdateParentFont(OrgFeld()->CalcParentFontInfo());
        Changed();
    };

    FraEinrastpunkt = HostFrame<TFraEinrastpunkt>(TSEinrastpunkt, false);
    FraEinrastpunkt->OnChanged = [this](TObject*) { ChangedInput(); };

    // The longer captions take two lines on their tabs, so that every tab fits one row within 1024
    // pixels (the pop-up menu lists the pages' own captions).
    for (auto [seite, zeilen] : {std::pair{TSLageGroesse, "Lage + Größe\ndes Shapes"},
                                 std::pair{TSRahmenFuellung, "Rahmen +\nFüllung"},
                                 std::pair{TSTextSchrift, "Text +\nSchrift"}})
        PageControl1->setTabText(PageControl1->indexOf(seite), PageControl1->TabText(QString::fromUtf8(zeilen)));
    PageControl1->setMinimumWidth(PageControl1->tabBar()->sizeHint().width() + 8);
    resize(740, 560);
}

TDlgFeldShape::~TDlgFeldShape() = default;

TDlgFeldShape* TDlgFeldShape::Instance()
{
    static QPointer<TDlgFeldShape> dlg;
    return KeptWindow(dlg, [] { return new TDlgFeldShape(MainForm()); });
}

bool TDlgFeldShape::Execute(TFeldShape* Feld, TPreview* Preview, int32_t PageIndex)
{
    return Instance()->Run(Feld, Preview, PageIndex);
}

void TDlgFeldShape::FillPageMenu(QMenu* MenuItem) { Instance()->FillOwnPageMenu(MenuItem); }

TFeldDialogState& TDlgFeldShape::State() { return ShapeDlgState(); }

std::unique_ptr<TFeldBasis> TDlgFeldShape::CreateOldFeld()
{
    return std::make_unique<TFeldShape>(nullptr, nullptr, 0.0f, 0.0f);
}

TFeldShape* TDlgFeldShape::OrgFeld() const { return static_cast<TFeldShape*>(FOrgFeld); }

void TDlgFeldShape::ShowFeld()
{
    TFeldShape* feld = OrgFeld();
    FraObjShape->SetInfos(feld);
    FraText->SetInfos(feld, FraSchrift, FraTextInfos, ShapeTextPrompt());
    FraSchrift->SetInfos(feld->DefinedFontInfo(), feld->CalcParentFontInfo(), feld->UseParentFont(), feld->Text(),
                         QStringLiteral("Objektschrift auswählen:"));
    FraSchriftEffekte->SetInfos(feld->SchriftInfo());
    FraTextInfos->SetInfos(feld->TextInfo(), TextRichtungBit(trKreisfoermig) | TextRichtungBit(trGeschwungen) |
                                                 TextRichtungBit(trFormFuellung) | TextRichtungBit(trDeformiert));
    FraTextInfos->TextChanged(feld->Text());
    FraRahmenFuellung->SetFeld(feld);
    FraSchatten->SetInfos(feld->Schatten());
    FraEinrastpunkt->SetFeld(feld);
    FraLageGroesse->SetFeld(feld, QString(), false);
}

void TDlgFeldShape::FeldRestored() { FOrgFeld->ResetTextChars(); }

void TDlgFeldShape::FlushInput()
{
    if (FraText->Timer1->Enabled()) {
        FraText->Timer1->SetEnabled(false);
        FraText->NotifyChange();
    }
}

void TDlgFeldShape::PlaceFirst() { PositionForm(this, poAppCenter); }
