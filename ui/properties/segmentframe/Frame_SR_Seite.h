// The side editor: which border section a side segment shows, its turn and mirrors, and whether it
// and the segment opposite it are stretched or repeated.
#pragma once

#include "ui/properties/segmentframe/Frame_SR_Basis.h"

class TKalPanel;

class TFraSR_Seite : public TFraSRBasis {
public:
    explicit TFraSR_Seite(QWidget* AOwner = nullptr);
    ~TFraSR_Seite() override;

    // Starts an edit of Infos and of Opposite, the segment with the same index on the other side
    // (none owned). The section list offers the border cells of the side that the divisions cut.
    void SetInfos(TSegmentRahmen* Rahmen, TSRSegmentSide* Infos, TSRSegmentSide* Opposite);
    bool Editing() const override { return FOldInfos != nullptr; }

    QLabel *Label3, *Label4;
    TKalPanel* PnAusgabe;
    TMyRadioButton *RBStretch, *RBRepeat;

protected:
    TSRSegmentInfo* Infos() const override { return FInfos; }
    void WriteSection(intptr_t Section) override;
    void RestoreOld() override;
    void DropOld() override;

private:
    TSRSegmentSide* FInfos = nullptr;
    TSRSegmentSide* FOpposite = nullptr;
    std::unique_ptr<TSRSegmentSide> FOldInfos;
    std::unique_ptr<TSRSegmentSide> FOldOpposite;
};
