// The corner editor: which corner section a corner segment shows, its turn and its mirrors.
#pragma once

#include "ui/properties/segmentframe/Frame_SR_Basis.h"

class TFraSR_Ecke : public TFraSRBasis {
public:
    explicit TFraSR_Ecke(QWidget* AOwner = nullptr);
    ~TFraSR_Ecke() override;

    // Starts an edit of Infos, a corner of Rahmen (neither owned), keeping a copy of its state.
    void SetInfos(TSegmentRahmen* Rahmen, TSRSegmentCorner* Infos);
    bool Editing() const override { return FOldInfos != nullptr; }

protected:
    TSRSegmentInfo* Infos() const override { return FInfos; }
    void WriteSection(intptr_t Section) override;
    void RestoreOld() override;
    void DropOld() override { FOldInfos.reset(); }

private:
    TSRSegmentCorner* FInfos = nullptr;
    std::unique_ptr<TSRSegmentCorner> FOldInfos;
};
