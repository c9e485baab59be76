/*
 * Edits which section one corner segment shows, together with its turn and mirrors. SetInfos first
 * copies the segment's state and then fills the controls; choices go straight into the segment,
 * and RestoreOld puts the copy back. The copy also marks a running edit, so dropping it is what
 * ends one.
 */
#include "ui/properties/segmentframe/Frame_SR_Ecke.h"

#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/ImageButtons.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QVBoxLayout>

TFraSR_Ecke::TFraSR_Ecke(QWidget* AOwner) : TFraSRBasis(AOwner)
{
    setObjectName(QStringLiteral("FraSR_Ecke"));
    CBBmpSource->AddData(QStringLiteral("Nichts"), srcsNone);
    CBBmpSource->AddData(QStringLiteral("Sektion A1"), srcsSectionTL);
    // Named after the frame's segment counts when an edit starts.
    for (const TSRCornerSource c : {srcsSectionTR, srcsSectionBL, srcsSectionBR})
        CBBmpSource->AddData(QString(), c);
    FBody->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnUebernehmen);
    buttons->addWidget(BtnVerwerfen);
    FBody->addLayout(buttons);
    // As large as the editor's contents need, in the balloon's usual width at least.
    resize(std::max(320, minimumSizeHint().width()), minimumSizeHint().height());
}

TFraSR_Ecke::~TFraSR_Ecke() = default;

void TFraSR_Ecke::SetInfos(TSegmentRahmen* Rahmen, TSRSegmentCorner* Infos)
{
    FRahmen = Rahmen;
    FInfos = Infos;
    FOldInfos = std::make_unique<TSRSegmentCorner>(Infos);
    // Items 0 and 1 keep their fixed captions; the three from index 2 on were added blank. The
    // caption is looked up by each item's datum, not its position.
    for (int32_t i = 2; i < CBBmpSource->count(); ++i)
        CBBmpSource->setItemText(i, Rahmen->GetCornerSection(TSRCornerSource(CBBmpSource->Data(i))));
    FillControls(Infos->CornerSection());
}

void TFraSR_Ecke::WriteSection(intptr_t Section) { FInfos->SetCornerSection(TSRCornerSource(Section)); }

void TFraSR_Ecke::RestoreOld() { FInfos->Assign(FOldInfos.get()); }
