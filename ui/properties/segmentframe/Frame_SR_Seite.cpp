/*
 * Edits the section, turn and mirrors of one side segment, plus the output choice it shares with
 * the segment opposite. SetInfos copies both segments, rebuilds the section list for the side and
 * fills the controls. A section choice goes to the edited segment alone, while stretch or repeat
 * goes to both, which is why the two are saved, restored and dropped as a pair.
 */
#include "ui/properties/segmentframe/Frame_SR_Seite.h"

#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/panels/KalPanel.h"

#include <algorithm>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TFraSR_Seite::TFraSR_Seite(QWidget* AOwner) : TFraSRBasis(AOwner)
{
    setObjectName(QStringLiteral("FraSR_Seite"));
    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    FBody->addWidget(bevel);
    Label3 = new QLabel(QStringLiteral("Die folgende Angabe wirkt sich auch auf das\r\njeweils gegenüberliegende "
                                       "Segment aus:"),
                        this);
    Label3->setAlignment(Qt::AlignCenter);
    FBody->addWidget(Label3);
    PnAusgabe = new TKalPanel(this);
    auto* ausgabe = new QHBoxLayout(PnAusgabe);
    ausgabe->setContentsMargins(0, 0, 0, 0);
    Label4 = new QLabel(QStringLiteral("Ausgabe:"), PnAusgabe);
    RBStretch = new TMyRadioButton(PnAusgabe);
    RBStretch->setText(QStringLiteral("Gestreckt"));
    RBRepeat = new TMyRadioButton(PnAusgabe);
    RBRepeat->setText(QStringLiteral("Wiederholen"));
    ausgabe->addWidget(Label4);
    ausgabe->addWidget(RBStretch);
    ausgabe->addWidget(RBRepeat);
    ausgabe->addStretch();
    FBody->addWidget(PnAusgabe);
    FBody->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnUebernehmen);
    buttons->addWidget(BtnVerwerfen);
    FBody->addLayout(buttons);
    // As large as the editor's contents need, in the balloon's usual width at least.
    resize(std::max(320, minimumSizeHint().width()), minimumSizeHint().height());

    for (TMyRadioButton* rb : {RBStretch, RBRepeat})
        rb->OnClick = [this, rb](TObject*) {
            // FUpdate keeps SetInfos from writing back while it sets the radio buttons, and FInfos
            // is nil until the first edit. One handler serves both buttons: for RBRepeat the
            // comparison is false, so both segments get SetStretch(false).
            if (FUpdate || !FInfos)
                return;
            FInfos->SetStretch(rb == RBStretch);
            FOpposite->SetStretch(rb == RBStretch);
            Changed();
        };
}

TFraSR_Seite::~TFraSR_Seite() = default;

void TFraSR_Seite::SetInfos(TSegmentRahmen* Rahmen, TSRSegmentSide* Infos, TSRSegmentSide* Opposite)
{
    FRahmen = Rahmen;
    FInfos = Infos;
    FOpposite = Opposite;
    FOldInfos = std::make_unique<TSRSegmentSide>(Infos);
    FOldOpposite = std::make_unique<TSRSegmentSide>(Opposite);

    // The border cells of this side that the divisions cut: each has something to show.
    FUpdate = true;
    // The list is rebuilt for each edit because its entries depend on the side and on the frame's
    // current divisions; entries of an earlier edit would otherwise remain.
    CBBmpSource->clear();
    CBBmpSource->AddData(QStringLiteral("Nichts"), srssNone);
    for (const TSRSideSection s : Rahmen->SideSections(Infos->SideType()))
        CBBmpSource->AddData(Rahmen->GetSideSection(Infos->SideType(), s), s);
    (Infos->Stretch() ? RBStretch : RBRepeat)->SetChecked(true);
    // The section the frame draws in the segment's cell; the segment keeps its own until another is
    // chosen.
    FillControls(Infos->DrawnSection());
}

void TFraSR_Seite::WriteSection(intptr_t Section) { FInfos->SetSection(TSRSideSection(Section)); }

void TFraSR_Seite::RestoreOld()
{
    // Both segments must be restored, since the output choice changed the opposite one too.
    FInfos->Assign(FOldInfos.get());
    FOpposite->Assign(FOldOpposite.get());
}

void TFraSR_Seite::DropOld()
{
    FOldInfos.reset();
    FOldOpposite.reset();
}
